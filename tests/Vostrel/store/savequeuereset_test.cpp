// Every case of this suite starts with an empty shared save queue: saves a case left without a
// database (records are made and edited in many cases that set none) are kept until a database
// comes, and must not be written into the next case's store.

#include "Vostrel/store/batchsavemanager.h"

#include <gtest/gtest.h>

namespace {

class SharedSaveQueueReset : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo &) override { Vostrel::BatchSaveManager::shared().discardQueued(); }
};

const bool registered = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new SharedSaveQueueReset);
    return true;
}();

} // namespace
