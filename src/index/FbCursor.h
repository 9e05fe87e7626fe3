// An open result set that fetches one row at a time into its message buffer.
#pragma once

#include "index/FbMessage.h"

#include <firebird/Interface.h>

class TFbCursor
{
public:
    // Takes ownership of resultSet; attachment and transaction serve blob reads.
    TFbCursor(Firebird::IResultSet* resultSet, Firebird::IMessageMetadata* metadata, Firebird::IAttachment* attachment,
              Firebird::ITransaction* transaction);
    ~TFbCursor();
    TFbCursor(const TFbCursor&) = delete;
    TFbCursor& operator=(const TFbCursor&) = delete;

    // Moves to the next row; false at the end of the result.
    bool Next();
    void Close();
    const TFbMessage& Row() const { return FRow; }
    QByteArray Blob(unsigned index) const { return FRow.Blob(index, FAttachment, FTransaction); }

private:
    Firebird::IResultSet* FHandle;
    TFbMessage FRow;
    Firebird::IAttachment* FAttachment;
    Firebird::ITransaction* FTransaction;
};
