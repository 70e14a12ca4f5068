// The user's extra columns: which settings are kept, their type and spare column, and that a
// setting naming anything but a column of the query's tables is dropped.
#include "manualsel/CampiAggiuntivi.h"
#include "common/GlobaleProva.h"
#include "common/MenuClientFinto.h"
#include "company/ContestoAzienda.h"
#include "frame/StatoFrame.h"
#include "suite/db/Schema.h"

#include <gtest/gtest.h>

namespace {

// The tables the lookups read, with fields of every kind: some only in the order tables, some
// in both the order rows and the articles under different kinds.
const Schema& SchemaProva() {
    // Built once, on the first call, and shared by every test, so no test may change it; each
    // lookup below can only find the tables and fields declared here.
    static const Schema s = Schema::DaTesto(QStringLiteral(R"(
table OrdVenDett
    Colli       integer
    Sconto      text(30)
    Nota        text
    DataCons    date
    Omaggio     flag
    Importo     amount
    Peso        double
    T1          text(10)
    T2          text(10)
    T3          text(10)
    primary key Colli
table OrdVenLiv
    Taglia      text(5)
    primary key Taglia
table Articoli
    Articolo    text(30)
    Colli       double
    PezziPerConf double
    primary key Articolo
table PreVenDett
    Colli       integer
    Sconto      text(30)
    Nota        text
    DataCons    date
    Omaggio     flag
    Importo     amount
    Peso        double
    T1          text(10)
    T2          text(10)
    T3          text(10)
    primary key Colli
table PreVenLiv
    Taglia      text(5)
    primary key Taglia
table PreVenTest
    RifCli      text(100)
    primary key RifCli
table PreVenEvaTest
    Selez       text(1)
    primary key Selez
table LockGest
    Utente      text(50)
    primary key Utente
)"),
                                            QStringLiteral("prova"));
    return s;
}

// Each test gets its own host, company context and CampiAggiuntivi over the shared schema.
class CampiAggiuntiviTest : public ::testing::Test {
protected:
    // The settings key1, key2, ... in order ("" for an empty one).
    void Impostazioni(const QString& chiave, const QStringList& valori) {
        // Keys are numbered from 1. For example, chiave "EvaLisCampiAgg" with values {"Sconto",
        // "T1"} stores "Personal.Preventivi.§EvaLisCampiAgg1" = "Sconto" and "…§EvaLisCampiAgg2" =
        // "T1".
        for (int n = 0; n < valori.size(); ++n) {
            host.parametri.insert(
                QStringLiteral("Personal.Preventivi.§%1%2").arg(chiave).arg(n + 1), valori[n]);
        }
    }
    // Each kept field "field|caption|width|format|type|column".
    static QStringList Descrivi(const std::vector<CampoAggiuntivo>& campi) {
        // Numbers are written with QString::number, so a width never given shows as 0 and a head
        // field's type as -1.
        QStringList r;
        for (const CampoAggiuntivo& c : campi) {
            r << QStringList{c.campo,
                             c.titolo,
                             QString::number(c.larghezza),
                             c.formato,
                             QString::number(c.tipo),
                             c.colonna}
                     .join(u'|');
        }
        return r;
    }

    // The parameters live here: Impostazioni and the tests write them, and the context below reads
    // them through its host pointer.
    MenuClientFinto host;
    // The settings are read through the company context's host alone: the frame has none.
    GlobaleProva<MenuClient*> collegamento{gMenuClient, nullptr};
    // The lambda's copy of the context points at this fixture's own host, so every parameter
    // written to host is what PrepCampiAgg and CercaTipo see.
    ContestoAzienda az = [this] {
        ContestoAzienda c;
        c.host = &host;
        return c;
    }();
    CampiAggiuntivi campi{SchemaProva()};
};

struct CasoCorpo {
    const char* nome;
    QStringList impostazioni;
    const char* gesTaglie;
    QStringList attesi;
};

// The last case shows lookups ignore letter case ("articoli.pezziperconf" is kept as
// "Articoli.PezziPerConf"), and that a width that is not a number ("abc") ends up as 0. The levels
// case with "s" shows that a lower-case flag also turns sizes on.
const std::vector<CasoCorpo> kCasiCorpo = {
    {"un solo campo, con la tabella",
     {"Articoli.PezziPerConf"},
     "N",
     {"Articoli.PezziPerConf|Articoli.PezziPerConf|0||7|AltriDouble1"}},
    {"titolo, larghezza e formato",
     {"DataCons:Consegna:1000:dd/mm/yyyy"},
     "N",
     {"PreVenDett.DataCons|Consegna|1000|dd/mm/yyyy|8|AltriData"}},
    {"il quarto testo non ha colonna, i successivi si leggono",
     {"Sconto", "T1", "T2", "T3", "Nota", "Nota"},
     "N",
     {"PreVenDett.Sconto|Sconto|0||10|AltriTesto1", "PreVenDett.T1|T1|0||10|AltriTesto2",
      "PreVenDett.T2|T2|0||10|AltriTesto3", "PreVenDett.Nota|Nota|0||12|AltriMemo"}},
    {"un'impostazione vuota chiude l'elenco", {"", "Sconto"}, "N", {}},
    {"nome semplice: il tipo dalle righe d'ordine prima che dagli articoli",
     {"Colli"},
     "N",
     {"PreVenDett.Colli|Colli|0||4|AltriLong"}},
    {"flag come intero lungo, importo come doppio",
     {"Omaggio", "Importo", "Peso"},
     "N",
     {"PreVenDett.Omaggio|Omaggio|0||4|AltriLong", "PreVenDett.Importo|Importo|0||7|AltriDouble1",
      "PreVenDett.Peso|Peso|0||7|AltriDouble2"}},
    {"campo dei soli livelli, taglie gestite",
     {"Taglia"},
     "s",
     {"PreVenLiv.Taglia|Taglia|0||10|AltriTesto1"}},
    {"campo dei soli livelli, taglie non gestite: tipo ignoto", {"Taglia"}, "N", {}},
    {"campi inesistenti o di altre tabelle non arrivano all'SQL",
     {"Articoli.Nessuno", "LockGest.Utente", "Colli) FROM LockGest --", "Articoli.Colli.x",
      "articoli.pezziperconf:Pezzi:abc"},
     "N",
     {"Articoli.PezziPerConf|Pezzi|0||7|AltriDouble1"}},
};

TEST_F(CampiAggiuntiviTest, ICampiDelCorpo) {
    for (const CasoCorpo& caso : kCasiCorpo) {
        SCOPED_TRACE(caso.nome);
        // Cleared on every pass so a longer list from an earlier case cannot leak into this one:
        // the six keys of the third case would otherwise still be there for the cases after it.
        host.parametri.clear();
        host.parametri.insert("Mag.GesTaglie", QString::fromLatin1(caso.gesTaglie));
        Impostazioni(QStringLiteral("EvaLisCampiAgg"), caso.impostazioni);
        // The same object prepares every case in turn, and cases that expect nothing still pass,
        // so each call replaces the previous corpo list rather than adding to it.
        campi.PrepCampiAgg(az);
        EXPECT_EQ(Descrivi(campi.corpo), caso.attesi);
    }
}

TEST_F(CampiAggiuntiviTest, ICampiDellaTestata) {
    // The "" at position 5 ends the list, so "RifCli" after it is never read. "Manca" and
    // "PreVenDett.Colli" are dropped, and "selez" resolves to the schema's "PreVenEvaTest.Selez".
    Impostazioni(QStringLiteral("EvaLisCampiTeAgg"),
                 {"PreVenTest.RifCli:Rif. cliente:1200:", "selez", "Manca", "PreVenDett.Colli", "",
                  "RifCli"});
    campi.PrepCampiAggTe(az);
    // Head fields get type -1 and no spare column.
    EXPECT_EQ(Descrivi(campi.testa), (QStringList{"PreVenTest.RifCli|Rif. cliente|1200||-1|",
                                                  "PreVenEvaTest.Selez|selez|0||-1|"}));
}

// A qualified name uses that table's kind (Articoli.Colli is double, 7). The bare "Colli" takes
// the order row's integer (4), not the article's double. "Taglia" gets a type (10) only because
// sizes are on. Unknown fields or tables give -1.
TEST_F(CampiAggiuntiviTest, IlTipoDiUnCampo) {
    host.parametri.insert("Mag.GesTaglie", QStringLiteral("S"));
    EXPECT_EQ(campi.CercaTipo(az, QStringLiteral("Articoli.Colli")), 7);
    EXPECT_EQ(campi.CercaTipo(az, QStringLiteral("Colli")), 4);
    EXPECT_EQ(campi.CercaTipo(az, QStringLiteral("Taglia")), 10);
    EXPECT_EQ(campi.CercaTipo(az, QStringLiteral("Nessuno")), -1);
    EXPECT_EQ(campi.CercaTipo(az, QStringLiteral("Nessuna.Colli")), -1);
}

}  // namespace
