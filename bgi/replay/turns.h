// turns.h - timing rivals in turns, so that they share the machine's moods.
//
// On a shared machine the time of a pass drifts by tens of percent within
// seconds. Rivals timed one after the other each meet a different load;
// timed in short blocks taking turns, a change of load hits them all alike.
// Each block starts with a few untimed passes, so that each rival is timed
// in its own steady state, as a program that draws pass after pass.
#pragma once

#include <functional>
#include <vector>

namespace bgi::replay {

// Runs each rival `repeat` times in turns (blocks of a few timed passes,
// after one round that only warms up) and returns the median ns of one pass
// of each, in the order given. progress, when given, is told after every
// pass how many of all the passes (the untimed ones too) are done.
using Progress = std::function<void(long long done, long long total)>;
std::vector<long long> time_in_turns(const std::vector<std::function<void()>>& rivals, long long repeat,
                                     const Progress& progress = {});

}  // namespace bgi::replay
