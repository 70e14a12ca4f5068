// The closing of the documents a run produced: footer, stamp data, totals, lock and DocDaElab
// row, each document whole or not at all.
#include "AmbienteChiusura.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

const QString kFine = QStringLiteral("Elaborazione terminata");
const QString kPasso =
    QStringLiteral(" in Chiusura delle fatture/bolle di Evasione Preventivi\r\n");

QStringList Ordinate(QStringList l) {
    l.sort();
    return l;
}

QStringList RigheFe(AmbienteChiusura& a) {
    return a.Righe(QStringLiteral("select * from FatTestFe order by NumRif"),
                   {QStringLiteral("NumRif"), QStringLiteral("FENumeroBollo"),
                    QStringLiteral("FEImportoBollo")});
}

TEST(ChiusuraDocumenti, DuePreventiviUnaFattura) {
    CasoDuePreventiviUnaFattura(DbProva::Motore::Sqlite);
}

TEST(ChiusuraDocumenti, LockAltruiSopravvive) {
    CasoLockAltrui(DbProva::Motore::Sqlite);
}

TEST(ChiusuraDocumenti, CalcoloConErroriNonChiudeIlDocumento) {
    AmbienteChiusura a;
    a.e.olNumRifA = 1;
    a.finti.piede->totali[1] = {Currency::daIntero(50), {}, Currency::daIntero(11), {}, {}, {}, {}};
    a.finti.piede->errori.insert(1);
    a.e.LanciaEvasionePrev();

    // The calculator's lines, then why the document stays open.
    const QString log = QStringLiteral(
                            "Errore n°11 : Divisione per zero in Calcolo Iva di Calcolo Piede\r\n"
                            "Errore n°3021 : Aliquota 99 mancante in Calcolo Iva di Calcolo "
                            "Piede\r\n"
                            "Errore n°0 : Doc. n.rif 1 anno 2026 non chiuso: errori nel calcolo "
                            "del piede") +
                        kPasso;
    EXPECT_EQ(a.e.osErrori, log);
    EXPECT_EQ(a.e.oiNumErrori, 3);
    // Nothing of the closing kept: no totals, the lock as the quote left it, still listed.
    EXPECT_EQ(a.Totali(), QStringList{QStringLiteral("1|-|-|-|-|-|-")});
    EXPECT_EQ(a.Lock(), QStringList{QStringLiteral("F|2026|1|mario|0")});
    EXPECT_EQ(a.Listati(), QStringList{QStringLiteral("mario|2026|1")});
    EXPECT_EQ(a.box->Testi(), QStringList{log});
    EXPECT_GT(a.Selezione(), 0);

    // The next run of the user is refused until the recovery (quote 1 is evaded by now).
    a.box->boxes.clear();
    a.e.olNumRifA = 3;
    a.e.LanciaEvasionePrev();
    EXPECT_EQ(a.box->Testi(),
              QStringList{QStringLiteral("(DocDaElab) Risultano delle elaborazioni interrotte. "
                                         "Lanciare il programma di ripristino.")});
}

TEST(ChiusuraDocumenti, PiedeFallitoRifiutaAncheSenzaPreventivi) {
    CasoPiedeFallitoRifiutaAncheSenzaPreventivi(DbProva::Motore::Sqlite);
}

TEST(ChiusuraDocumenti, AvvisiDelCalcoloNonFermanoLaChiusura) {
    AmbienteChiusura a;
    a.e.olNumRifA = 1;
    a.finti.piede->totali[1] = {Currency::daIntero(50), {}, Currency::daIntero(11), {}, {}, {}, {}};
    a.finti.piede->avvisi.insert(1);
    a.e.LanciaEvasionePrev();

    // The notice reaches the run log, which is shown, and the document is closed all the same:
    // the run ends as one that went through.
    const QString log = QStringLiteral(
        "Errore n°0 : Sconto non valido: 5++2 in  CalcPiedeFat (Lettura testata) \r\n");
    EXPECT_EQ(a.e.osErrori, log);
    EXPECT_EQ(a.e.oiNumErrori, 1);
    EXPECT_EQ(a.Totali(), QStringList{QStringLiteral("1|50|0|11|0|0|0")});
    EXPECT_EQ(a.Lock(), QStringList{});
    EXPECT_EQ(a.Listati(), QStringList{});
    EXPECT_EQ(a.box->Testi(), (QStringList{log, kFine}));
}

TEST(ChiusuraDocumenti, ErroreDopoITotaliLasciaIlDocumentoIntero) {
    AmbienteChiusura a;
    a.e.olNumRifA = 1;
    a.finti.piede->totali[1] = {Currency::daIntero(50), {}, Currency::daIntero(11), {}, {}, {}, {}};
    a.chiusura->prima = [&a] {
        // The DocDaElab row cannot be deleted: the totals are written by then.
        a.db.Esegui(
            QStringLiteral("create trigger DocDaElabFisso before delete on DocDaElab begin "
                           "select raise(abort, 'DocDaElab non modificabile'); end"));
    };
    a.e.LanciaEvasionePrev();

    EXPECT_EQ(a.Totali(), QStringList{QStringLiteral("1|-|-|-|-|-|-")});
    EXPECT_EQ(a.Lock(), QStringList{QStringLiteral("F|2026|1|mario|0")});
    EXPECT_EQ(a.Listati(), QStringList{QStringLiteral("mario|2026|1")});
    EXPECT_TRUE(a.e.osErrori.contains(QStringLiteral("Doc. n.rif 1 anno 2026 non chiuso: ")))
        << a.e.osErrori.toStdString();
    EXPECT_TRUE(a.e.osErrori.contains(QStringLiteral("DocDaElab non modificabile")));
    EXPECT_TRUE(a.e.osErrori.endsWith(kPasso));
    EXPECT_FALSE(a.box->Testi().contains(kFine));
    EXPECT_GT(a.Selezione(), 0);
}

TEST(ChiusuraDocumenti, DatiBolloDelleFattureSoggette) {
    AmbienteChiusura a;
    a.e.olNumRifA = 2;
    a.finti.testata->campi[QStringLiteral("Bolli")] = QStringLiteral("S");
    a.finti.piede->totali[1] = {Currency::daIntero(100), {}, {}, {}, {}, {}, Currency::daIntero(2)};
    // Invoice 2 has no stamp duty; its row held "SI" from an earlier closing.
    a.db.Inserisci(QStringLiteral("FatTestFe"),
                   QStringLiteral("Anno | NumRif | FENumeroBollo | FEImportoBollo\n"
                                  "2026 | 2      | SI            | 2"));
    a.e.LanciaEvasionePrev();

    EXPECT_EQ(RigheFe(a), (QStringList{"1|SI|2", "2|-|-"}));
    EXPECT_EQ(a.Listati(), QStringList{});
    EXPECT_EQ(a.box->Testi(), QStringList{kFine});
}

TEST(ChiusuraDocumenti, DatiBolloNonScrittiNelRegistro) {
    AmbienteChiusura a;
    a.e.olNumRifA = 1;
    a.finti.testata->campi[QStringLiteral("Bolli")] = QStringLiteral("S");
    a.finti.piede->totali[1] = {Currency::daIntero(100), {}, {}, {}, {}, {}, Currency::daIntero(2)};
    a.chiusura->prima = [&a] { a.db.Esegui(QStringLiteral("drop table FatTestFe")); };
    a.e.LanciaEvasionePrev();

    // Only the run log is shown: no box of its own in the middle of the closing.
    EXPECT_EQ(a.box->Testi(), QStringList{a.e.osErrori});
    EXPECT_EQ(a.e.oiNumErrori, 1);
    EXPECT_TRUE(a.e.osErrori.contains(QStringLiteral(
        "Doc. n.rif 1 anno 2026 non chiuso: dati del bollo della fattura elettronica: ")))
        << a.e.osErrori.toStdString();
    EXPECT_EQ(a.Totali(), QStringList{QStringLiteral("1|-|-|-|-|-|-")});
    EXPECT_EQ(a.Lock(), QStringList{QStringLiteral("F|2026|1|mario|0")});
    EXPECT_EQ(a.Listati(), QStringList{QStringLiteral("mario|2026|1")});
}

TEST(ChiusuraDocumenti, FatturaNonSoggettaLasciaIDatiBollo) {
    AmbienteChiusura a;
    a.e.olNumRifA = 2;
    a.finti.testata->campi[QStringLiteral("Bolli")] = QStringLiteral("N");
    a.finti.piede->totali[1] = {Currency::daIntero(100), {}, {}, {}, {}, {}, Currency::daIntero(2)};
    a.db.Inserisci(QStringLiteral("FatTestFe"),
                   QStringLiteral("Anno | NumRif | FENumeroBollo | FEImportoBollo\n"
                                  "2026 | 1      | SI            | 7"));
    a.e.LanciaEvasionePrev();

    EXPECT_EQ(RigheFe(a), QStringList{QStringLiteral("1|SI|7")});
    EXPECT_EQ(a.Listati(), QStringList{});
}

TEST(ChiusuraDocumenti, DdtPassaIlFlagBolliDelCliente) {
    AmbienteChiusura a(DbProva::Motore::Sqlite, "DdtTest");
    a.e.osTipoDocEva = QStringLiteral("DDT");
    // The customer of quote 2 has Bolli Null; the one of quote 3 no account row.
    a.db.Esegui(QStringLiteral("update PianoConti set Bolli = NULL where Conto = '000002'"));
    a.finti.piede->totali[3] = {Currency::daDecimillesimi(15), {}, {}, {}, {}, {}, {}};
    a.e.LanciaEvasionePrev();

    const QString tab = QStringLiteral("DdtTest,DdtDett,DdtLiv,DdtSpese");
    EXPECT_EQ(Ordinate(a.finti.piede->chiamate),
              (QStringList{"2026/1|" + tab + "|0|-1|S", "2026/2|" + tab + "|0|-1|Null",
                           "2026/3|" + tab + "|0|-1|Null"}));
    EXPECT_EQ(a.Totali(QStringLiteral("DdtTest")),
              (QStringList{"1|0|0|0|0|0|0", "2|0|0|0|0|0|0", "3|0,0015|0|0|0|0|0"}));
    EXPECT_EQ(a.db.Conta(QStringLiteral("FatTestFe")), 0);
    EXPECT_EQ(a.Lock(), QStringList{});
    EXPECT_EQ(a.Listati(), QStringList{});
    EXPECT_EQ(a.box->Testi(), QStringList{kFine});
}

}  // namespace
