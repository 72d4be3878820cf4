#pragma once
// Causes of death and their texts.

constexpr unsigned char CAUSE_STARVED_UNUSED = 1;
constexpr unsigned char CAUSE_LOST_FIGHT = 2;
constexpr unsigned char CAUSE_CRASHED = 3;
constexpr unsigned char CAUSE_HYPERSPACED = 4;
constexpr unsigned char CAUSE_STARVED_EXTENDING = 5;
constexpr unsigned char CAUSE_STARVED_SPORULATING = 6;
constexpr unsigned char CAUSE_STARVED_CREATING_ATOM = 7;
constexpr unsigned char CAUSE_STARVED = 8;
constexpr unsigned char CAUSE_LIST_DELETED = 9;
constexpr unsigned char CAUSE_UNNATURAL = 10;
constexpr unsigned char CAUSE_STARVED_MOVING = 11;
constexpr unsigned char CAUSE_RESET = 12;
constexpr unsigned char CAUSE_KILLED_BY_USER = 13;
constexpr unsigned char CAUSE_INSUFFICIENT_RAM = 14;
constexpr unsigned char LAST_DEATH_CAUSE = 14;

/// The text of a death cause; "mystery death" for any cause outside 1..14.
const char* DeathCauseText(unsigned char cause);
