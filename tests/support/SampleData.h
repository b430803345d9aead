// The whole sample data set, written once per test process into a temporary
// user directory (<dir>/kartwell/data.pf, ..., track_N.ogg), for tests that read
// what the sample-data maker writes.
#pragma once

#include "support/ArchiveDir.h"

const ArchiveDir& sampleDataDir();
