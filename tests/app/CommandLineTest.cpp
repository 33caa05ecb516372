/*
 * Tables of argument lists check two independent decisions taken at startup: whether to resume the
 * views and whether the splash may show.
 */
#include "app/CommandLine.h"

#include <gtest/gtest.h>

TEST(CommandLine, AnyNonBlankArgumentResumesTheViews)
{
    const std::pair<QStringList, bool> cases[] = {
        {{}, false}, {{"-s"}, true}, {{"  ", "\t"}, false}, {{"x"}, true}, {{"", "/s"}, true},
    };
    for (const auto& [arguments, resume] : cases)
        EXPECT_EQ(ResumeRequested(arguments), resume) << arguments.join('|').toStdString();
}

TEST(CommandLine, EmbeddingAndAutomationFlagsSuppressTheSplash)
{
    // A flag needs its leading dash or slash and must match whole, in either case; one such flag
    // anywhere in the list is enough.
    const std::pair<QStringList, bool> cases[] = {
        {{}, true}, {{"-s"}, true}, {{"-Embedding"}, false}, {{"/automation"}, false},
        {{"-s", "/EMBEDDING"}, false}, {{"Embedding"}, true}, {{"-Embeddings"}, true},
    };
    for (const auto& [arguments, allowed] : cases)
        EXPECT_EQ(SplashAllowed(arguments), allowed) << arguments.join('|').toStdString();
}
