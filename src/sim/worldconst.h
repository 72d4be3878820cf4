#pragma once
// Tuning constants of the moment cycle: crowding, penalties, climate, grass and dying back.
#include <cstdint>

constexpr int CROWDING_MARGIN = 22;        ///< crowded when neighbourDistance < length + this
constexpr int PENALTY_ODDS = 1000;         ///< difficulty is a chance per this many moments
constexpr int PENALTY_RANGE = 1200;        ///< the penalty phase draws 0..1199

constexpr uint32_t CLIMATE_PERIOD = 100;   ///< moments between climate steps
constexpr int SEASONAL_STEPS = 5;          ///< a seasonal step is -2..+2
constexpr int SEASONAL_OFFSET = 2;
constexpr int16_t DOWNSIZE_CLIMATE_FLOOR = 50;  ///< at or below it DownSize sets DOWNSIZE_CLIMATE
constexpr int16_t DOWNSIZE_CLIMATE = 10;
constexpr int16_t DOWNSIZE_CLIMATE_STEP = 50;
constexpr int16_t DOWNSIZE_TARGET_FLOOR = 5;
constexpr int16_t DOWNSIZE_TARGET_STEP = 5;

constexpr int GROWTH_ODDS = 2000;          ///< grass grows with chance (climate + 1) / 2000
constexpr int SEEDING_ODDS = 1000;         ///< a seed falls with chance climate / 1000
constexpr float GRASS_AREA_UNIT = 1000.0f; ///< a 1000 x 1000 grid spreads from `climate` centres
constexpr int SPREAD_REACH = 5;            ///< lattice offsets -5..5 around a spreading centre
constexpr int SPREAD_STEP_RANGE = 10;      ///< lattice steps are 2..11
constexpr int SPREAD_STEP_MIN = 2;
constexpr int CLUMP_DIVISOR = 10;          ///< clumping tries up to climate x n / 10 cells
constexpr int64_t MAX_SAMPLES = 1000;      ///< cap on clumping cells and dying-back centres
constexpr int CLUMP_KINDS = 6;             ///< a clump is of digit 2..7
constexpr int CLUMP_LIGHTEST = 2;

constexpr int16_t DIEBACK_CLIMATE = 20;    ///< dying back runs at or below this climate
constexpr int DIEBACK_BASE = 21;           ///< dying back samples (21 - climate) x area centres
constexpr float DIEBACK_WIDTH_UNIT = 1000.0f;
constexpr float DIEBACK_HEIGHT_UNIT = 500.0f;
constexpr int DIEBACK_LEVELS = 7;          ///< levels 0..-6: grass to empty .. 7 to 6
constexpr int DIEBACK_DARKEST = -6;
constexpr int DIEBACK_REACH = 50;          ///< lattice offsets -50..50 around a centre...
constexpr int DIEBACK_STEP = 5;            ///< ...in steps of 5

constexpr signed char CLEAR_ORGANISMS = 2;  ///< ClearSurrounds: settle contact with other organisms
constexpr signed char CLEAR_ATOMS = -1;     ///< ClearSurrounds: settle contact with atoms
constexpr signed char NO_DROP = -1;          ///< `dropDigit` when no digit is to be dropped
