// Fetching rows of an open Firebird result set.
#include "index/FbCursor.h"

#include "index/FbClient.h"

TFbCursor::TFbCursor(Firebird::IResultSet* resultSet, Firebird::IMessageMetadata* metadata,
                     Firebird::IAttachment* attachment, Firebird::ITransaction* transaction)
    : FHandle(resultSet), FRow(metadata), FAttachment(attachment), FTransaction(transaction)
{
}

TFbCursor::~TFbCursor()
{
    try {
        Close();
    } catch (const EFbError&) {
        // A cursor that cannot close cleanly is released by Close already.
    }
}

bool TFbCursor::Next()
{
    if (!FHandle)
        return false;
    return TFbClient::Guard([&] {
        TFbStatus status;
        return FHandle->fetchNext(&status, FRow.Buffer()) == Firebird::IStatus::RESULT_OK;
    });
}

void TFbCursor::Close()
{
    if (!FHandle)
        return;
    Firebird::IResultSet* handle = FHandle;
    FHandle = nullptr;
    try {
        TFbStatus status;
        handle->close(&status); // releases on success
    } catch (const Firebird::FbException& error) {
        handle->release();
        throw TFbClient::ErrorOf(error.getStatus());
    }
}
