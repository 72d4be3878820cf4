// The sound map hears what a walk over every other organism would.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <random>

#include "sim/org.h"
#include "sim/orglist.h"
#include "sim/soundmap.h"
#include "sim/world.h"

namespace {

// What a listener at its head hears by asking every other organism of the list.
std::array<unsigned char, NUM_HEARING> HeardOneByOne(TWorld& world, const TOrganism& listener) {
  std::array<unsigned char, NUM_HEARING> heard{};
  const TSkelSegment& head = *listener.Head();
  TOrgListItem* cursor = nullptr;
  for (TOrganism* o = world.pOrgList->FirstOrg(cursor); o; o = world.pOrgList->NextOrg(cursor)) {
    if (o == &listener || o->IsDead() || !o->Head() || o->noise == 0) continue;
    const int32_t d = world.GetSquaredDistFrom(head.x, head.y, o) / 10;
    if (d == 0 || d > 10000) continue;
    unsigned char& sum = heard[world.GetDirectionFrom(head.x, head.y, o)];
    sum = static_cast<unsigned char>(sum + o->noise * 100 / d);
  }
  return heard;
}

TEST(SoundMapTest, HearsWhatAskingEveryOrganismHears) {
  // Crowds near one corner, heads beyond the edges, the silent and the dead among them, and
  // sources just inside and just outside earshot.
  TWorld world(700, 500);
  std::mt19937 rng(3);
  for (int i = 0; i < 400; ++i) {
    TOrganism& o = *world.pOrgList->append();
    o.pSkeleton->append(SEG_SKIN);
    const bool nearCorner = i % 3 == 0;
    o.pSkeleton->GetSegment(0)->x = static_cast<int16_t>(nearCorner ? rng() % 40 - 10 : rng() % 760 - 30);
    o.pSkeleton->GetSegment(0)->y = static_cast<int16_t>(nearCorner ? rng() % 40 - 10 : rng() % 560 - 30);
    o.noise = static_cast<unsigned char>(i % 7 == 0 ? 0 : rng() % 256);
    if (i % 11 == 0) o.stage = DEAD;
  }
  TSoundMap map;
  map.Build(world);
  TOrgListItem* cursor = nullptr;
  for (TOrganism* o = world.pOrgList->FirstOrg(cursor); o; o = world.pOrgList->NextOrg(cursor)) {
    if (o->IsDead()) continue;
    std::array<unsigned char, NUM_HEARING> heard{};
    map.Hear(o, o->Head()->x, o->Head()->y, heard.data());
    ASSERT_EQ(heard, HeardOneByOne(world, *o)) << "listener at " << o->Head()->x << "," << o->Head()->y;
  }
}

TEST(SoundMapTest, TheEdgeOfEarshotIsExact) {
  // 316 cells away on a row: 99856 / 10 = 9985, heard; 317: 10048, not heard.
  struct TCase {
    int dx;
    int dy;
    bool heard;
  };
  for (const TCase c : {TCase{316, 0, true}, TCase{317, 0, false}, TCase{316, 12, true}, TCase{316, 13, false},
                        TCase{-316, 0, true}, TCase{0, -317, false}, TCase{1, 1, false}, TCase{3, 1, true}}) {
    TWorld world(1000, 1000);
    TOrganism& listener = *world.pOrgList->append();
    listener.pSkeleton->append(SEG_SKIN);
    listener.pSkeleton->GetSegment(0)->x = 400;
    listener.pSkeleton->GetSegment(0)->y = 400;
    TOrganism& source = *world.pOrgList->append();
    source.pSkeleton->append(SEG_SKIN);
    source.pSkeleton->GetSegment(0)->x = static_cast<int16_t>(400 + c.dx);
    source.pSkeleton->GetSegment(0)->y = static_cast<int16_t>(400 + c.dy);
    source.noise = 200;
    TSoundMap map;
    map.Build(world);
    std::array<unsigned char, NUM_HEARING> heard{};
    map.Hear(&listener, 400, 400, heard.data());
    int total = 0;
    for (unsigned char h : heard) total += h;
    EXPECT_EQ(total > 0, c.heard) << c.dx << "," << c.dy;
  }
}

}  // namespace
