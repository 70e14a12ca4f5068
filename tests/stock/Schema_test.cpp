// The staging twins of the movement tables hold exactly the columns of their tables: staged
// rows become movement rows by a copy field for field.
#include "suite/db/Schema.h"

#include <gtest/gtest.h>

namespace {

QStringList Colonne(const char* tabella) {
    const TabellaSchema* t = Schema::Incorporato().Tabella(QString::fromLatin1(tabella));
    if (!t) {
        ADD_FAILURE() << tabella << " not defined";
        return {};
    }
    QStringList c;
    for (const ColonnaTabella& col : t->colonne) {
        c << col.nome + u' ' + QString::number(static_cast<int>(col.tipo)) + u' ' +
                 QString::number(col.lunghezza);
    }
    return c;
}

TEST(SchemaMovimenti, GemelleUgualiAlleTabelle) {
    for (const char* tabella : {"MovMagDett", "MovMagLiv", "MovMagMatr", "MovMagRintraccia"}) {
        const QString gemella = QString::fromLatin1(tabella) + QStringLiteral("App");
        EXPECT_EQ(Colonne(gemella.toLatin1().constData()), Colonne(tabella)) << tabella;
        EXPECT_EQ(Schema::Incorporato().Tabella(gemella)->chiave,
                  Schema::Incorporato().Tabella(QString::fromLatin1(tabella))->chiave);
    }
}

}  // namespace
