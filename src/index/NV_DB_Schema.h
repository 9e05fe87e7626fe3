// The index database's tables, indexes and procedures, and the recorded schema
// version by which a later program migrates an older file.
#pragma once

#include <QStringList>

#include <functional>

class TFbSession;

class TNV_DB_Schema
{
public:
    static constexpr int C_SchemaVersion = 4;

    // Creates every object of the current version in a new, empty database;
    // BeforeVersion, when given, runs just before the version is recorded.
    static void Create(TFbSession& session, const std::function<void()>& BeforeVersion = {});
    // The statements that make every object of the current version but the
    // version table, in the order they must run; together they fit in one
    // transaction, so that a database gains all of them or none.
    static QStringList ObjectStatements();
    // Brings an existing database up to the current version; throws EFbError
    // for a file that is not an index or was made by a newer program.
    static void Upgrade(TFbSession& session);
};
