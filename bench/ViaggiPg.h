#pragma once
// Round trips to the PostgreSQL server: every libpq call that sends and then waits for the
// server's answer, counted the same way for the program's backend and for the floor (the
// link wraps libpq's waiting calls; a pipeline is one round trip, at its sync).

#include <cstdint>

uint64_t ViaggiPg();
