// Keeps every test program away from the user's real settings and library:
// the settings file and the program folder point into a temporary folder.
#pragma once

#include <QString>
#include <gtest/gtest.h>

class SlidoraTestEnvironment : public testing::Environment
{
public:
    void SetUp() override;
    void TearDown() override;
};

// Folders of the source tree and the shared corpus of real packages.
QString SourceDir();
QString CorpusDir(); // empty when the corpus is not beside the checkout
QString BuildBinDir();
