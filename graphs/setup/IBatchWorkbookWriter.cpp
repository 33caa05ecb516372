/*
 * Holds one process-wide writer factory, built on first use; setting it again replaces the former,
 * and making a writer without one gives nullptr.
 */
#include "graphs/setup/IBatchWorkbookWriter.h"

namespace {

BatchWorkbookWriterFactory& Factory()
{
    static BatchWorkbookWriterFactory factory;
    return factory;
}

} // namespace

void SetBatchWorkbookWriterFactory(BatchWorkbookWriterFactory factory)
{
    Factory() = std::move(factory);
}

std::unique_ptr<IBatchWorkbookWriter> MakeBatchWorkbookWriter()
{
    return Factory() ? Factory()() : nullptr;
}

bool HasBatchWorkbookWriter()
{
    return static_cast<bool>(Factory());
}
