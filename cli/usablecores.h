#pragma once

/// How many cores this process may run on: the cores of its CPU affinity where the system tells
/// it (a run pinned with taskset, or given cores by a batch system, gets that many threads), else
/// every core of the machine.
int UsableCores();
