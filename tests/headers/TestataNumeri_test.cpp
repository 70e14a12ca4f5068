// Numbers of new headers, the lock of the target document, and what a quote that fails or
// delivers nothing leaves behind.
#include "AmbienteTestata.h"

#include <gtest/gtest.h>

namespace {

const QString kFine = QStringLiteral("Elaborazione terminata");

TEST(NumeroTestata, PrimoDellAnnoEDopoIlPiuAlto) {
    struct Caso {
        const char* nome;
        const char* esistenti;  // Anno | NumRif of closed headers already there
        const char* atteso;
    };
    for (const Caso& c : {Caso{"primoDellAnno", "2025 | 7", "1"},
                          Caso{"dopoIlPiuAlto", "2026 | 3\n2026 | 41\n2027 | 90", "42"}}) {
        AmbienteTestata a;
        a.db.Inserisci(QStringLiteral("FatTest"),
                       QStringLiteral("Anno | NumRif\n") + QLatin1String(c.esistenti));
        a.db.Esegui(QStringLiteral("update FatTest set Stato = 'S'"));
        a.Evadi(21, 21);
        EXPECT_EQ(a.DocumentiDi(21), QStringList{QLatin1String(c.atteso)}) << c.nome;
        EXPECT_EQ(a.e.osErrori, QString()) << c.nome;
    }
}

// A lock row of the same user that this run did not take is somebody else's work (another
// session): the document is in use. "Esci" leaves nothing of the quote: no header, no
// DocDaElab row, the other lock untouched; "Riprova" once it is gone makes the header once.
TEST(LockTestata, StessoUtenteAltraSessione) {
    for (int risposta : {2, 1}) {
        AmbienteTestata a;
        a.LockDi(QStringLiteral("mario"), 1, QStringLiteral("F"));
        a.box->risposta = [&a, risposta](const ArgomentiMsgCom& arg) {
            if (!arg.psLabel.startsWith(QStringLiteral("Doc. in uso"))) {
                return 1;
            }
            // Asked with nothing of the quote pending.
            EXPECT_TRUE(a.Testate().isEmpty());
            EXPECT_FALSE(arg.pbSuona);
            if (risposta == 1) {
                // The other session ends meanwhile.
                a.db.Esegui(QStringLiteral("delete from LockGest where Tipo = 'F'"));
            }
            return risposta;
        };
        a.Evadi(21, 21);
        if (risposta == 2) {
            EXPECT_EQ(a.box->Testi(), QStringList{QStringLiteral("Doc. in uso da mario")});
            EXPECT_TRUE(a.Testate().isEmpty());
            EXPECT_EQ(a.db.Conta(QStringLiteral("DocDaElab")), 0);
            EXPECT_EQ(a.db.Conta(QStringLiteral("NumeriRiservati")), 0);
            EXPECT_EQ(a.Stato(21), u"-");
            EXPECT_TRUE(a.DocumentiDi(21).isEmpty());
            EXPECT_TRUE(a.Lock().contains(QStringLiteral("F|2026|1|mario|5")));
        } else {
            EXPECT_EQ(a.box->Testi(), (QStringList{QStringLiteral("Doc. in uso da mario"), kFine}));
            EXPECT_EQ(a.Testate(), QStringList{QStringLiteral("1")});
            EXPECT_EQ(a.DocumentiDi(21), QStringList{QStringLiteral("1")});
            EXPECT_EQ(a.Stato(21), u"E");
            EXPECT_EQ(a.Lock(), QStringList{});
        }
    }
}

// A quote with nothing left to deliver: the header it created goes again, with its lock and
// its DocDaElab row; a header it joined stays as it was made.
TEST(TestataSenzaRighe, NuovaRimossaUnitaResta) {
    {
        AmbienteTestata a;
        a.finti.dettagli->vuoti = {21};
        a.Evadi(21, 21);
        EXPECT_TRUE(a.Testate().isEmpty()) << a.e.osErrori.toStdString();
        EXPECT_TRUE(a.chiusura->docDaElab.isEmpty());
        EXPECT_EQ(a.db.Conta(QStringLiteral("DocDaElab")), 0);
        EXPECT_EQ(a.Lock(), QStringList{});
        EXPECT_EQ(a.Stato(21), u"-");
        EXPECT_EQ(a.e.osErrori, QString());
        // The number is free for the next document.
        a.finti.dettagli->vuoti.clear();
        a.Evadi(21, 21);
        EXPECT_EQ(a.DocumentiDi(21), QStringList{QStringLiteral("1")});
    }
    {
        AmbienteTestata a;
        CopiaPreventivo(a.db, 21, 22);
        a.Evadi(21, 21);
        a.finti.dettagli->vuoti = {22};
        a.Evadi(22, 22);
        EXPECT_EQ(a.Testate(), QStringList{QStringLiteral("1")});
        EXPECT_EQ(a.DocumentiDi(21), QStringList{QStringLiteral("1")});
        EXPECT_EQ(a.Lock(), QStringList{});
    }
}

// A header that cannot be stored: ten attempts, then the failure in the run log and nothing
// of the quote left; the run goes on with the next quote.
TEST(NumeroTestata, DieciTentativiFalliti) {
    AmbienteTestata a;
    if (a.db.motore() != DbProva::Motore::Sqlite) {
        GTEST_SKIP();
    }
    a.db.Esegui(
        QStringLiteral("create trigger NoFatTest before insert on FatTest begin select "
                       "raise(abort, 'testata rifiutata'); end"));
    a.Evadi(21, 21);
    EXPECT_TRUE(
        a.e.osErrori.contains(QStringLiteral("testata rifiutata) in Evasione Preventivi: "
                                             "Evasione di un singolo Preventivo: "
                                             "Creazione nuova testata")))
        << a.e.osErrori.toStdString();
    EXPECT_EQ(a.e.oiNumErrori, 1);
    EXPECT_TRUE(a.Testate().isEmpty());
    EXPECT_EQ(a.db.Conta(QStringLiteral("DocDaElab")), 0);
    EXPECT_EQ(a.Lock(), QStringList{});
    EXPECT_EQ(a.Stato(21), u"-");
}

// A failure before or after the header was stored (no rate for the quote's currency; the
// DocDaElab row refused): logged with the step, and the quote leaves nothing behind.
TEST(ErroreTestata, NienteRestaDopoUnGuasto) {
    struct Caso {
        const char* nome;
        const char* sql;
        const char* passo;
    };
    for (const Caso& c :
         {Caso{"senzaCambio", "update PreVenTest set Moneta = 'USD' where NumRif = 21",
               " in Evasione Preventivi: Evasione di un singolo Preventivo di "},
          Caso{"docDaElabRifiutato",
               "create trigger NoDocDaElab before insert on DocDaElab begin select "
               "raise(abort, 'riga rifiutata'); end",
               " in Evasione Preventivi: Evasione di un singolo Preventivo: Creazione nuova "
               "testata di "}}) {
        AmbienteTestata a;
        if (QLatin1String(c.nome) == u"docDaElabRifiutato" &&
            a.db.motore() != DbProva::Motore::Sqlite) {
            continue;
        }
        a.db.Esegui(QLatin1String(c.sql));
        a.Evadi(21, 21);
        EXPECT_TRUE(a.e.osErrori.contains(QLatin1String(c.passo))) << a.e.osErrori.toStdString();
        EXPECT_EQ(a.e.oiNumErrori, 1) << c.nome;
        EXPECT_TRUE(a.Testate().isEmpty()) << c.nome;
        EXPECT_EQ(a.Lock(), QStringList{}) << c.nome;
        EXPECT_EQ(a.db.Conta(QStringLiteral("DocDaElab")), 0) << c.nome;
        EXPECT_EQ(a.Stato(21), u"-") << c.nome;
    }
}

}  // namespace
