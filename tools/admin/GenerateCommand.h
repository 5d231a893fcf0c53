// nurisem-admin generate: a large, believable organisation for trying the program at scale
// and for the benchmarks. The options as the command line gives them.
#pragma once

#include <QString>

struct GenerateOptions
{
    QString org;
    QString lines;
    QString years; // empty: 5
    QString seed;  // empty: the default seed
};
