#pragma once
// Numbers of the desktop shell: commands, timers, run modes, cursors and status-bar fields.
#include <array>
#include <chrono>

// Commands of the tool bar; the numbers are also those of the buttons' glyphs and hint texts.
constexpr int CM_ENV = 501;
constexpr int CM_DISPLAY = 503;
constexpr int CM_STOP = 504;
constexpr int CM_PLAY = 505;
constexpr int CM_PAUSE = 506;
constexpr int CM_FASTFORWARD = 507;
constexpr int CM_INSERT_SELECTED = 509;
constexpr int CM_INSERT_DISK = 510;
constexpr int CM_INSERT_DEFAULT = 511;
constexpr int CM_INSERT_DIGIT = 514;
constexpr int CM_SAVE = 515;
constexpr int CM_OPEN = 517;
constexpr int CM_SHOW_NET = 519;
constexpr int CM_SHOW_EEG = 520;
constexpr int CM_DESIGN_BUG = 524;
constexpr int CM_HELP = 525;
constexpr int CM_CLUSTER = 526;
constexpr int CM_STATUS = 527;
constexpr int CM_INSERT_BUG_LAB = 529;
constexpr int CM_SEX = 531;
constexpr int CM_INET = 532;
constexpr int CM_SEARCH = 534;
constexpr int CM_SHOW_PLOTS = 536;
constexpr int CM_EXCHANGE = 135;
// Commands of the menu bar alone.
constexpr int CM_PLAY_OR_PAUSE = 601;  ///< pause when running, else play
constexpr int CM_ABOUT = 602;
/// The speeds of play, CM_PLAY_SPEED + their index in PLAY_SPEEDS.
constexpr int CM_PLAY_SPEED = 610;
/// The speeds of play to choose from, in moments per second; 0 runs play as fast as it goes.
inline constexpr std::array<unsigned int, 5> PLAY_SPEEDS = {0, 1, 10, 100, 1000};

/// The help button of every dialog.
constexpr int ID_HELP = 998;

// Run modes.
constexpr int RUN_PLAY = 0;
constexpr int RUN_FASTFORWARD = 1;
constexpr int RUN_STOP = 2;
constexpr int RUN_PAUSE = 3;

// Timers of the main window.
constexpr unsigned int TIMER_STARTUP = 0;
constexpr unsigned int TIMER_RESUME = 1;
constexpr unsigned int TIMER_WINDOW_CLOSE = 2;
constexpr unsigned int TIMER_EXCHANGE = 3;
/// Ends a mail session whose server has said nothing for a minute.
constexpr unsigned int TIMER_WATCHDOG = 4;
constexpr unsigned int STARTUP_PERIOD_MS = 1000;
constexpr unsigned int RESUME_PERIOD_MS = 1000;
constexpr unsigned int EXCHANGE_PERIOD_MS = 60000;
/// Start-up ticks without any user action before the program runs by itself.
constexpr int STARTUP_TICKS = 60;

// Cursors of the world and close-up windows.
constexpr int CURSOR_NORMAL = 235;
constexpr int CURSOR_FIRST_PARENT = 200;
constexpr int CURSOR_SECOND_PARENT = 100;
constexpr int CURSOR_PARENTS_CHOSEN = 300;

// Steps of the breeding selection.
constexpr int BREED_OFF = 0;
constexpr int BREED_FIRST = 1;
constexpr int BREED_SECOND = 2;
constexpr int BREED_READY = 3;

// Fields of the status bar, left to right.
constexpr int FIELD_CLIMATE = 0;
constexpr int FIELD_POPULATION = 1;
constexpr int FIELD_STATUS = 2;
/// After the three fields of the run: the moments per second of the last second.
constexpr int FIELD_RATE = 3;

/// Side of the world built when the screen-sized one cannot be.
constexpr int FALLBACK_WORLD_SIDE = 312;
/// Insert digit at start-up: the cell code of 7.
constexpr signed char START_INSERT_DIGIT = -7;
/// Default organism at start-up.
constexpr int START_DEFAULT_ORG = 1;
/// Neuron count of the watched brain handed to the net structure.
constexpr int WATCHED_NEURONS = 400;

// Run-step cadences, in moments.
constexpr unsigned long FOLLOW_PERIOD = 25;
constexpr unsigned long HUNDRED_MOMENTS = 100;
constexpr unsigned long FFWD_AFTER = 1000;

// Clusters.
constexpr int CLUSTERS_PER_COMMAND = 20;
constexpr int CLUSTER_SITE_DRAWS = 19;
constexpr int CLUSTER_SITE_HOP = 10;
constexpr int CLUSTER_NEW_SITE = 20;

// Selection squares around a cell.
constexpr int SELECT_NEAR = 5;
constexpr int SELECT_FAR = 10;

/// Fast forward refreshes its status fields at most this often.
inline constexpr std::chrono::milliseconds FAST_STATUS_PERIOD{100};
