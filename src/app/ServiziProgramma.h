#pragma once

#include "run/ServiziEvasione.h"

// The program's real services of a run, assembled from the subsystems above the run control:
// the demo-company tests and the benchmarks take them as they are, other tests swap fakes in.
ServiziEvasione ServiziProgramma();

// Makes them what every new engine starts with (ServiziEvasione::Predefiniti), and installs
// the manual selection form (SelezioneManuale::Predefinita) and the error box of the lookup
// list. The program calls it at start-up.
void InstallaServiziProgramma();
