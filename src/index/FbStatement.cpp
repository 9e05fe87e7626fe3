// Preparing and running statements with bound values.
#include "index/FbStatement.h"

#include "index/FbClient.h"
#include "index/FbCursor.h"
#include "index/FbTransaction.h"

TFbStatement::TFbStatement(Firebird::IAttachment* attachment, TFbTransaction& transaction, const QString& sql)
    : FAttachment(attachment)
{
    TFbClient::Guard([&] {
        TFbStatus status;
        // The text goes to the engine as UTF-8 under SQL dialect 3, the dialect argument below.
        const QByteArray text = sql.toUtf8();
        FHandle = attachment->prepare(&status, transaction.Handle(), static_cast<unsigned>(text.size()),
                                      text.constData(), 3, Firebird::IStatement::PREPARE_PREFETCH_METADATA);
        Firebird::IMessageMetadata* input = FHandle->getInputMetadata(&status);
        FInput = std::make_unique<TFbMessage>(input);
        // TFbMessage takes its own reference, so the one getInputMetadata returned is dropped
        // here; the output metadata keeps its reference until the destructor.
        input->release();
        FOutputMetadata = FHandle->getOutputMetadata(&status);
    });
}

TFbStatement::~TFbStatement()
{
    // The input message drops its metadata reference before the statement is freed.
    FInput.reset();
    if (FOutputMetadata)
        FOutputMetadata->release();
    if (!FHandle)
        return;
    try {
        TFbStatus status;
        // free releases the interface only on success; on failure release drops it without
        // freeing.
        FHandle->free(&status); // releases on success
    } catch (const Firebird::FbException&) {
        FHandle->release();
    }
}

void TFbStatement::Execute(TFbTransaction& transaction, const QVariantList& values)
{
    TFbClient::Guard([&] {
        TFbStatus status;
        // Binding overwrites the one input buffer the statement keeps, so each call binds every
        // value afresh.
        FInput->Bind(values, FAttachment, transaction.Handle());
        // Outputs of a procedure call are not read, but the engine wants a buffer for them.
        TFbMessage output(FOutputMetadata);
        // With no output columns the engine gets null for both the metadata and the buffer.
        FHandle->execute(&status, transaction.Handle(), FInput->Metadata(), FInput->Buffer(),
                         output.Count() ? FOutputMetadata : nullptr, output.Count() ? output.Buffer() : nullptr);
    });
}

std::unique_ptr<TFbCursor> TFbStatement::Open(TFbTransaction& transaction, const QVariantList& values)
{
    return TFbClient::Guard([&] {
        TFbStatus status;
        FInput->Bind(values, FAttachment, transaction.Handle());
        Firebird::IResultSet* resultSet = FHandle->openCursor(&status, transaction.Handle(), FInput->Metadata(),
                                                              FInput->Buffer(), FOutputMetadata, 0);
        // The cursor takes the output metadata for its row buffer, and the attachment and
        // transaction for reading blob columns.
        return std::make_unique<TFbCursor>(resultSet, FOutputMetadata, FAttachment, transaction.Handle());
    });
}
