#pragma once
// Where an organism came from: the codes of its `origin` field.

constexpr unsigned char ORIGIN_UNKNOWN = 0;
constexpr unsigned char ORIGIN_LOCAL_ORPHAN = 1;   ///< spore made from a genome, not a parent
constexpr unsigned char ORIGIN_LOCAL_ASEXUAL = 2;
constexpr unsigned char ORIGIN_LOCAL_SEXUAL = 3;
constexpr unsigned char ORIGIN_INET_ORPHAN = 4;
constexpr unsigned char ORIGIN_INET_ASEXUAL = 5;
constexpr unsigned char ORIGIN_INET_SEXUAL = 6;
constexpr int NUM_ORIGINS = 7;
