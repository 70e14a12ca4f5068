// Field names to columns: what a look-up remembers never changes what it finds.
#include "suite/db/IndiceNomi.h"

#include <gtest/gtest.h>

#include <QVarLengthArray>

namespace {

IndiceNomi Indice() {
    IndiceNomi i;
    i.Aggiungi(QStringLiteral("Qta"), 0);
    i.Aggiungi(QStringLiteral("QtaEvasa"), 1);
    i.Aggiungi(QStringLiteral("PreVenDett.Qta"), 0);
    i.Aggiungi(QStringLiteral("PreVenLiv.Qta"), 2);
    i.Aggiungi(QStringLiteral("Descrizione_di_un_campo_dal_nome_molto_lungo"), 3);
    return i;
}

// Names written one after another into the same buffer, as callers build "Table.Field" on
// the stack: each finds its own column, however often asked.
TEST(IndiceNomi, StessoPostoTestiDiversi) {
    const IndiceNomi indice = Indice();
    const struct {
        const char16_t* nome;
        int colonna;
    } casi[] = {
        {u"PreVenDett.Qta", 0},
        {u"PreVenLiv.Qta", 2},
        {u"Altra.QtaEvasa", 1},  // not held whole: by its part after the dot
        {u"PreVenDett.Manca", -1},
        {u"preVENliv.QTA", 2},  // without regard to case
        {u"Descrizione_di_un_campo_dal_nome_molto_lungo", 3},
        {u"T.Descrizione_di_un_campo_dal_nome_molto_lungo", 3},
    };
    QVarLengthArray<char16_t, 64> buffer;
    for (int giro = 0; giro < 3; ++giro) {
        for (const auto& c : casi) {
            buffer.clear();
            for (const char16_t* p = c.nome; *p; ++p) {
                buffer.append(*p);
            }
            EXPECT_EQ(indice.TrovaCampo(QStringView(buffer.constData(), buffer.size())), c.colonna)
                << QStringView(c.nome).toString().toStdString() << ", giro " << giro;
            EXPECT_EQ(indice.TrovaCampo(c.nome), c.colonna);
        }
    }
    EXPECT_EQ(indice.TrovaCampo(u""), -1);
}

// A name found missing is found once added; the first column of a name stays its column.
TEST(IndiceNomi, NomeAggiuntoDopo) {
    IndiceNomi indice = Indice();
    EXPECT_EQ(indice.TrovaCampo(u"PreVenTest.Nuovo"), -1);
    EXPECT_EQ(indice.TrovaCampo(u"Nuovo"), -1);
    indice.Aggiungi(QStringLiteral("Nuovo"), 7);
    indice.Aggiungi(QStringLiteral("qta"), 9);
    EXPECT_EQ(indice.TrovaCampo(u"PreVenTest.Nuovo"), 7);
    EXPECT_EQ(indice.TrovaCampo(u"Nuovo"), 7);
    EXPECT_EQ(indice.TrovaCampo(u"qta"), 0);
    indice.Svuota();
    EXPECT_EQ(indice.TrovaCampo(u"Nuovo"), -1);
    EXPECT_EQ(indice.TrovaCampo(u"PreVenDett.Qta"), -1);
}

}  // namespace
