// Clusters of inorganic material: ragged blobs of one digit around a wandering point.
#include <cstdlib>

#include "app/bugwin.h"
#include "sim/wrldarry.h"

namespace {

// Chances, in percent, that the wandering point jitters or drifts toward the previous centre.
constexpr int NEAR_JITTER = 20;
constexpr int NEAR_DRIFT = 50;
constexpr int NEW_SITE_JITTER = 50;
constexpr int NEW_SITE_DRIFT = 20;

}  // namespace

void TBugWin::CmCluster() {
  Pause();
  // Negating the magnitude makes the sign of insertDigit irrelevant: 7 and -7 both place -7.
  MultiCluster(CLUSTERS_PER_COMMAND, static_cast<signed char>(-std::abs(insertDigit)));
  worldSaved = 0;
}

void TBugWin::MultiCluster(int count, signed char code) {
  TRandom& random = pWorld->Random();
  for (int c = 0; c < count; ++c) {
    TPoint p;
    // A draw that lands on the same code or on a wall ends the search there. Otherwise the point
    // hops, but the next draw replaces it, so a hop counts only after the last draw.
    for (int draw = 0; draw < CLUSTER_SITE_DRAWS; ++draw) {
      p = TPoint(random.R(pWorld->Width()), random.R(pWorld->Height()));
      const signed char found = pWorld->GetFromXY(p.x, p.y);
      if (found == code || found == CELL_WALL) break;
      const int dx = random.R(2 * CLUSTER_SITE_HOP + 1) - CLUSTER_SITE_HOP;
      const int dy = random.R(2 * CLUSTER_SITE_HOP + 1) - CLUSTER_SITE_HOP;
      p = TPoint(p.x + dx, p.y + dy);
    }
    InsertClusterAt(p, code);
  }
}

void TBugWin::InsertClusterAt(TPoint& centre, signed char code) {
  TRandom& random = pWorld->Random();
  TWorldArray& grid = *pWorld->pArray;
  const int x0 = centre.x;
  const int y0 = centre.y;
  int jitter = NEAR_JITTER;
  int drift = NEAR_DRIFT;
  // A centre far from the last one becomes the drift target at once and wanders with more jitter
  // and less drift, 50 and 20 instead of 20 and 50.
  if (std::abs(x0 - lastClusterX) > CLUSTER_NEW_SITE || std::abs(y0 - lastClusterY) > CLUSTER_NEW_SITE) {
    lastClusterX = x0;
    lastClusterY = y0;
    jitter = NEW_SITE_JITTER;
    drift = NEW_SITE_DRIFT;
  }
  const auto toward = [](int from, int last) { return last != 0 && from > last ? -1 : 1; };
  // Grid and display change together, and later passes read the cells painted here.
  const auto paint = [&](int x, int y) {
    grid.PutAtXY(x, y, code);
    ShowAtXY(x, y, code);
  };
  int px = x0;
  int py = y0;
  for (int i = 0; i <= 1; ++i) {
    for (int j = -2; j <= 2; ++j) {
      for (int k = -2; k <= 2; ++k) {
        // The loops make 2 * 5 * 5 * 6 = 300 passes, with l widening the scatter around the
        // wandering point.
        for (int l = 5; l <= 10; ++l) {
          // The target is taken before the point moves, while the midpoint below uses the moved
          // point.
          int tx = px - random.R(l) + l / 2;
          int ty = py - random.R(l) + l / 2;
          // Move the wandering point: a random jitter, or a drift back toward the previous centre.
          if (random.R(100) < jitter) {
            px += random.R(10) < 5 ? 1 : -1;
            py += random.R(10) < 5 ? 1 : -1;
          } else if (random.R(100) < drift) {
            if (random.R(100) < 50) px += toward(px, lastClusterX);
            if (random.R(100) < 50) py += toward(py, lastClusterY);
          }
          if (grid.GetFromXY(tx, ty) != CELL_WALL) {
            if (grid.GetFromXY(tx - j, ty - k) != code) {
              tx = px - j;
              ty = py - k;
            }
            paint(tx, ty);
          }
          const int mx = (tx + px) / 2;
          const int my = (ty + py) / 2;
          if (grid.GetFromXY(mx, my) != CELL_WALL) paint(mx, my);
          // This cell lies a third of the way from the midpoint to the wandering point: with tx 10
          // and px 16, mx is 13 and nx is 14.
          const int nx = (2 * mx + px) / 3;
          const int ny = (2 * my + py) / 3;
          if (grid.GetFromXY(nx, ny) != CELL_WALL) paint(nx, ny);
        }
      }
    }
  }
  // Updated last, so that a nearby cluster drifts toward the previous centre throughout its run.
  lastClusterX = x0;
  lastClusterY = y0;
}
