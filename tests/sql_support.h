#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

namespace orx::test {

// Runs `statements` on the SQLite file at `path`, as another program would write it; false when
// one fails.
inline bool run_sql(const QString& path, const QStringList& statements) {
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "writer");
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery query(db);
        for (const QString& statement : statements) ok = ok && query.exec(statement);
        query.clear();
        db.close();
    }
    QSqlDatabase::removeDatabase("writer");
    return ok;
}

}  // namespace orx::test
