// Notes of a header (fixed notes packed, payment note, free notes gathered), the contract of a
// joined header, and the run's DocDaElab rows.
#include "AmbienteTestata.h"

#include <gtest/gtest.h>
#include <ostream>

#include <vector>

namespace {

const QStringList kNote = {QStringLiteral("NumNota1"), QStringLiteral("NumNota2"),
                           QStringLiteral("NumNota3")};

struct CasoNote {
    const char* nome;
    const char* tipoDoc;
    std::vector<const char*> sql;  // before the run; "%T" the header table
    bool unita;                    // quote 22 joins the header quote 21 made
    const char* note;              // NumNota1|NumNota2|NumNota3 of header 1
};

// Names the case in the test listing and in a failure.
[[maybe_unused]] void PrintTo(const CasoNote& c, std::ostream* os) {
    *os << c.nome;
}

class NoteFisseTestata : public ::testing::TestWithParam<CasoNote> {};

TEST_P(NoteFisseTestata, Note) {
    const CasoNote& c = GetParam();
    AmbienteTestata a;
    const QString tipo = QLatin1String(c.tipoDoc);
    const QString tabella = tipo == u"FAT" ? QStringLiteral("FatTest") : QStringLiteral("DdtTest");
    CopiaPreventivo(a.db, 21, 22);
    if (c.unita) {
        a.Evadi(21, 21, tipo);
    }
    for (const char* sql : c.sql) {
        a.db.Esegui(QString::fromLatin1(sql).replace(QStringLiteral("%T"), tabella));
    }
    a.Evadi(22, 22, tipo);
    ASSERT_EQ(a.Testate(tabella), QStringList{QStringLiteral("1")}) << a.e.osErrori.toStdString();
    EXPECT_EQ(a.Campi(tabella, 1, kNote).join(u'|'), QLatin1String(c.note));
}

INSTANTIATE_TEST_SUITE_P(
    Casi, NoteFisseTestata,
    ::testing::Values(
        // The type's notes packed; the quote's flagged note; the payment note in third place,
        // even over a quote note put there.
        CasoNote{"NotaPagamentoSostituisceLaTerza",
                 "FAT",
                 {"update FattDocumenti set NumNota1 = 'T1' where FattDocumento = 'FAT'"},
                 false,
                 "T1|NF|N3"},
        CasoNote{"SoloNoteDelPreventivoSegnate",
                 "DDT",
                 {"update PreVenTest set NumNota1 = 'N2', NumNota2 = NULL, NumNota3 = 'N1' where "
                  "NumRif = 22"},
                 false,
                 "N1|-|-"},
        CasoNote{"NotaSegnataAlPrimoPosto",
                 "DDT",
                 {"update PreVenTest set NumNota1 = 'N3' where NumRif = 22"},
                 false,
                 "N3|-|-"},
        CasoNote{"UnitaConTreNoteLeTiene",
                 "DDT",
                 {"update %T set NumNota1 = 'A', NumNota2 = "
                  "'B', NumNota3 = 'C'"},
                 true,
                 "A|B|C"},
        CasoNote{"UnitaNotaGiaPresenteInMinuscolo",
                 "DDT",
                 {"update %T set NumNota1 = 'n1', NumNota2 = NULL, NumNota3 = 'X'"},
                 true,
                 "n1|X|-"},
        CasoNote{"UnitaPostoVuotoRiempito",
                 "DDT",
                 {"update %T set NumNota1 = NULL, NumNota2 = 'X', NumNota3 = NULL"},
                 true,
                 "X|N1|-"}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST(NotaLiberaTestata, NuoveEUnite) {
    struct Caso {
        const char* nome;
        const char* tipoDoc;
        const char* evasioneNota;  // of quote 21 (NULL: none)
        const char* atteso;        // Nota|EvasioneNota|StampoNota of the new header
    };
    for (const Caso& c : {Caso{"stampata", "FAT", "'S'", "Consegna al piano|S|S"},
                          Caso{"nonStampata", "DDT", "'e'", "Consegna al piano|e|N"},
                          Caso{"bollaSenzaNota", "DDT", "'N'", "-|N|-"},
                          Caso{"ordineSenzaNota", "ORD", "NULL", "-|N|-"},
                          Caso{"fatturaSenzaNota", "FAT", "NULL", "-|-|-"}}) {
        AmbienteTestata a;
        a.db.Esegui(QStringLiteral("update PreVenTest set EvasioneNota = %1 where NumRif = 21")
                        .arg(QLatin1String(c.evasioneNota)));
        const QString tipo = QLatin1String(c.tipoDoc);
        a.Evadi(21, 21, tipo);
        const QString tabella = tipo == u"FAT"   ? QStringLiteral("FatTest")
                                : tipo == u"DDT" ? QStringLiteral("DdtTest")
                                                 : QStringLiteral("OrdVenTest");
        EXPECT_EQ(a.Campi(tabella, 1,
                          {QStringLiteral("Nota"), QStringLiteral("EvasioneNota"),
                           QStringLiteral("StampoNota")})
                      .join(u'|'),
                  QLatin1String(c.atteso))
            << c.nome;
    }
}

// Two quotes into one invoice in one run: one DocDaElab row, the notes gathered one a line,
// the second quote's note flags, no second charge call.
TEST(NotaLiberaTestata, DueNoteInUnaFattura) {
    AmbienteTestata a;
    CopiaPreventivo(a.db, 21, 22);
    a.db.Esegui(
        QStringLiteral("update PreVenTest set Nota = 'Secondo', EvasioneNota = 'E' "
                       "where NumRif = 22"));
    a.Evadi(21, 22);
    EXPECT_EQ(a.Testate(), QStringList{QStringLiteral("1")});
    const QStringList nota = a.Campi(
        QStringLiteral("FatTest"), 1,
        {QStringLiteral("Nota"), QStringLiteral("EvasioneNota"), QStringLiteral("StampoNota")});
    // Whichever quote comes first, its note comes first.
    EXPECT_TRUE(nota[0] == u"Consegna al piano\r\nSecondo" ||
                nota[0] == u"Secondo\r\nConsegna al piano")
        << nota[0].toStdString();
    EXPECT_EQ(a.chiusura->docDaElab, QStringList{QStringLiteral("mario|EvaPreEvPr|2026|1|C")});
    EXPECT_EQ(a.DocumentiDi(21), QStringList{QStringLiteral("1")});
    EXPECT_EQ(a.DocumentiDi(22), QStringList{QStringLiteral("1")});
    // The second quote found the document held by its own run: no question.
    EXPECT_EQ(a.box->Testi(), QStringList{QStringLiteral("Elaborazione terminata")});
    EXPECT_EQ(a.Lock(), QStringList{});
}

TEST(DocDaElabTestata, UnaRigaPerDocumento) {
    AmbienteTestata a;
    CopiaPreventivo(a.db, 21, 22);
    CopiaPreventivo(a.db, 21, 23);
    a.db.Esegui(QStringLiteral("update PreVenTest set RagOrd = 'N' where NumRif = 22"));
    a.Evadi(21, 23);
    EXPECT_EQ(a.Testate(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    QStringList righe = a.chiusura->docDaElab;
    righe.sort();
    EXPECT_EQ(righe, (QStringList{QStringLiteral("mario|EvaPreEvPr|2026|1|C"),
                                  QStringLiteral("mario|EvaPreEvPr|2026|2|C")}));
    EXPECT_EQ(a.db.Conta(QStringLiteral("DocDaElab")), 0);
}

// A joined invoice or delivery note: the contract kept, taken or cleared; the order reference
// cleared in every case.
TEST(ContrattoTestataUnita, Reimpostazione) {
    struct Caso {
        const char* nome;
        const char* tipoDoc;
        const char* contrattoTestata;
        const char* contrattoPreventivo;
        const char* atteso;
    };
    for (const Caso& c : {Caso{"diversoSiCancella", "FAT", "'A'", "'B'", "-"},
                          Caso{"testataSenzaPrende", "FAT", "NULL", "'B'", "B"},
                          Caso{"preventivoSenzaTiene", "DDT", "'A'", "NULL", "A"},
                          Caso{"ugualeMaiuscole", "DDT", "'A'", "'a'", "A"}}) {
        AmbienteTestata a;
        const QString tipo = QLatin1String(c.tipoDoc);
        const QString tabella =
            tipo == u"FAT" ? QStringLiteral("FatTest") : QStringLiteral("DdtTest");
        CopiaPreventivo(a.db, 21, 22);
        a.Evadi(21, 21, tipo);
        a.db.Esegui(QStringLiteral("update %1 set Contratto = %2, OrdAnno = 2025, OrdNumRif = 9")
                        .arg(tabella, QLatin1String(c.contrattoTestata)));
        a.db.Esegui(QStringLiteral("update PreVenTest set Contratto = %1 where NumRif = 22")
                        .arg(QLatin1String(c.contrattoPreventivo)));
        a.Evadi(22, 22, tipo);
        ASSERT_EQ(a.DocumentiDi(22), QStringList{QStringLiteral("1")}) << c.nome;
        EXPECT_EQ(a.Campi(tabella, 1,
                          {QStringLiteral("Contratto"), QStringLiteral("OrdAnno"),
                           QStringLiteral("OrdNumRif")})
                      .join(u'|'),
                  QLatin1String(c.atteso) + QStringLiteral("|-|-"))
            << c.nome;
    }
}

}  // namespace
