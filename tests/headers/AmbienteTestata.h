#pragma once
// A run with the real header phase: the quotes' company of the engine's tests, a quote
// 2026/21 with every header field filled, the masters the header reads, and the stand-ins of
// the rows (which report the rows they create) and of the closing (which records the run's
// DocDaElab rows before it closes them).

#include "common/ContestoProva.h"
#include "common/GlobaleProva.h"
#include "headers/TestataEvasione.h"
#include "run/AmbienteRun.h"
#include "suite/db/Schema.h"
#include "suite/values/Dravek.h"

#include <QStringList>
#include <memory>
#include <optional>
#include <utility>

// Quote 2026/21: customer 01 01 000001, in Euro, grouping "S", two open rows.
inline void CreaPreventivoCompleto(DbProva& db) {
    db.Inserisci(QStringLiteral("PreVenTest"), QStringLiteral(R"(
        Anno | NumRif | FattDocumento | NumDoc | DataDoc    | DataRif    | DataCons   | Descrizione    | RifCli          | Stato | Interno | PrevAperto | ConsTotale | Tipo | GruppoCli | MastroCli | ContoCli | RagSocCli | RagSocCli2       | Indirizzo | Localita | Telefono | IndSped | RagSoc          | RagSoc2      | IndirizzoSped | CAPSped | LocalitaSped | PrSped | StatoSped | Vettore | RagSocVett     | IndirizzoVett | CAPVett | LocalitaVett | PrVett | Resa | DescResa       | Trasporto | DescTrasporto | Agente1 | Agente2 | TipoProvv | TipoProvv2 | PercProvv1 | PercProvv2 | Moneta | Cambio | Lingua | Listino | MagazzProv | MagazzDest | IvaSosp | PrezziIvati | Iva | Pagamento | ScontoCli | ScontoPag | ScoPagSuDett | Banca | RagOrd | Contratto | CIG    | CUP  | PdcDicIntenti | PercRitAcc | NumNota1 | NumNota2 | NumNota3 | Nota              | EvasioneNota | DescPers1 | DescPers2 | DescPers3
        2026 | 21     | PRE           | 121    | 2026-04-02 | 2026-04-02 | 2026-05-01 | Arredo ufficio | Ord. cliente 77 |       | N       | N          | S          | T1   | 01        | 01        | 000001   | Rossi srl | Divisione uffici | Via Po 3  | Torino   | 011 555  |         | Rossi magazzino | c/o Deposito | Via Dora 9    | 10100   | Torino       | TO     | IT        | V01     | Trasporti Alpini | Via Roma 12 | 23100   | Sondrio      | SO     | FR   | Franco destino | M         | Mittente      | AG1     |         | P         |            | 5          | 0          | Euro   | 1      |        | L1      | 01         | 99         | N       | N           | 22  | RB30      | 5+2       | 2+1       | N            | B01   | S      | C-2026    | CIG123 |      |               | 0          | N1       | N2       |          | Consegna al piano | S            | dp1       |           |)"));
    db.Inserisci(QStringLiteral("PreVenDett"), QStringLiteral(R"(
        Anno | NumRif | RigLiv | RigDet | TipoRiga | Articolo | Qta | QtaEvasa | Iva
        2026 | 21     | 1      | 1      | A        | ART1     | 2   | 0        | 22
        2026 | 21     | 2      | 2      | A        | ART2     | 1   | 0        | 22)"));
}

// A copy of a quote (header and rows) under another number.
inline void CopiaPreventivo(DbProva& db, int da, int a) {
    for (const char* tabella : {"PreVenTest", "PreVenDett"}) {
        const TabellaSchema* t = Schema::Incorporato().Tabella(QString::fromLatin1(tabella));
        QStringList colonne, valori;
        for (const ColonnaTabella& c : t->colonne) {
            colonne << c.nome;
            valori << (c.nome.compare(QLatin1String("NumRif"), Qt::CaseInsensitive) == 0
                           ? QString::number(a)
                           : c.nome);
        }
        db.Esegui(QStringLiteral("insert into %1 (%2) select %3 from %1 where Anno = 2026 and "
                                 "NumRif = %4")
                      .arg(QLatin1String(tabella), colonne.join(u','), valori.join(u','))
                      .arg(da));
    }
}

// The closing stand-in, which first notes "Utente|Programma|Anno|NumReg|Comando" of each row
// of the run's DocDaElab recordset.
class ChiusuraRegistrata : public ChiusuraFinta {
public:
    QStringList docDaElab;

    void ChiudiDocumenti(scEvaPrev& e, QString& psKeyDocDaElab, bool& pbEsci) override {
        GestRecordset& recs = Recs(e);
        for (recs.MuoviPrimo(psKeyDocDaElab); !recs.Eof(psKeyDocDaElab);
             recs.MuoviSucc(psKeyDocDaElab)) {
            QStringList r;
            for (const char16_t* c : {u"Utente", u"Programma", u"Anno", u"NumReg", u"Comando"}) {
                r << recs.LeggiCampo(psKeyDocDaElab, QStringView(c)).testo();
            }
            docDaElab << r.join(u'|');
        }
        ChiusuraFinta::ChiudiDocumenti(e, psKeyDocDaElab, pbEsci);
    }
};

// The frame's state of the other workstation's process, as its start-up would leave it: the
// host link and the primary connection on the database named (waiting at most
// `secondiAttesa` for a lock, when given), the program's context linked to them. Its locks and
// the previous state are given back when the object goes.
class PostazioneAltra {
public:
    PostazioneAltra(MenuClient& host, const QString& nomeDb,
                    std::optional<int> secondiAttesa = std::nullopt)
        : m_host(&host), m_conn(nomeDb, Connessione(secondiAttesa)) {}
    PostazioneAltra(const PostazioneAltra&) = delete;
    PostazioneAltra& operator=(const PostazioneAltra&) = delete;

private:
    static std::unique_ptr<GestConnessione> Connessione(std::optional<int> secondiAttesa) {
        auto conn = std::make_unique<GestConnessione>();
        if (secondiAttesa) {
            conn->ScriviProprieta(QStringLiteral("DbSecondiAttesa"), 3, Variant(*secondiAttesa));
        }
        return conn;
    }

    HostProgramma m_host;
    ConnessioneProgramma m_conn;
    // Its locks go before the connection they stand on.
    GlobaleProva<std::unique_ptr<GestRecordset>> m_rsLock{gRsLock, nullptr};
};

class AmbienteTestata : public AmbienteRun {
public:
    explicit AmbienteTestata(DbProva::Motore motore = DbProva::Motore::Sqlite)
        : AmbienteRun(motore) {
        // The engine's company (AmbienteRun's context) knows the lira and the euro by code.
        ctx.az.gsCodLira = QStringLiteral("L.");
        ctx.az.gsCodEuro = QStringLiteral("Euro");
        db.Inserisci(QStringLiteral("FattDocumenti"), QStringLiteral(R"(
            FattDocumento | Descrizione | Tipo | Segno | Interno | Aperto | PrezzoDDT | PartIva | NumNota1 | NumNota2 | NumNota3
            ORD           | Ordine      | O    | +     | S       | s      | L         | N        |          | NF       |
            ORX           | Ordine x    | O    | +     | N       | X      |           | N        |          |          |)"));
        db.Inserisci(QStringLiteral("NoteFisse"), QStringLiteral(R"(
            NotaFissa | Descrizione | SuEvasione
            NF        | Nota tipo   | N)"));
        db.Esegui(QStringLiteral(
            "update FattDocumenti set Segno = '+', FattAccomp = 'S', PrefRegIva = 'B', "
            "NumNota2 = 'NF' where FattDocumento = 'FAT'"));
        db.Esegui(
            QStringLiteral("update FattDocumenti set Segno = '+', PrezzoDDT = 'V', Interno = 'N', "
                           "FattDocEvasione = 'FAT' where FattDocumento = 'DDT'"));
        db.Esegui(
            QStringLiteral("update FattDocumenti set PartIva = 'S' where FattDocumento = "
                           "'PRE'"));
        db.Esegui(QStringLiteral(
            "update PianoConti set RagRB = 'S', FECodIPA = 'UFABCD', IndAmm = 'Ufficio acquisti', "
            "PrezzoDDT = 'T', RagDDT = 'T', DicIntenti = NULL where Conto = '000001'"));
        CreaPreventivoCompleto(db);
        host.parametri[QStringLiteral("Fat.CauTrasporto")] = QStringLiteral("Vendita");
        host.parametri[QStringLiteral("Fat.AspettoBene")] = QStringLiteral("Scatole");
        host.parametri[QStringLiteral("Fat.PrefDdt")] = QStringLiteral("D");
        host.parametri[QStringLiteral("Fat.RagDDT")] = QStringLiteral("X");
        e.olNumRifDa = 21;
        e.olNumRifA = 21;
        e.ogCambi = std::make_shared<Dravek>();
        ServiziEvasione s = finti.Servizi();
        s.testata = testata;
        s.chiusura = chiusura;
        e.ImpostaServizi(s);
    }

    std::shared_ptr<TestataEvasione> testata = std::make_shared<TestataEvasione>();
    std::shared_ptr<ChiusuraRegistrata> chiusura = std::make_shared<ChiusuraRegistrata>();

    // One run over the quotes da..a into documents of that type.
    void Evadi(int da, int a, const QString& tipoDoc = QStringLiteral("FAT")) {
        e.olNumRifDa = da;
        e.olNumRifA = a;
        e.osTipoDocEva = tipoDoc;
        box->boxes.clear();
        e.LanciaEvasionePrev();
    }
    void Personale(const char* chiave, const QString& valore) {
        host.parametri[QStringLiteral("Personal.EvasionePrev.§") + QLatin1String(chiave)] = valore;
    }
    // The header tables' NumRif values, in order.
    QStringList Testate(const QString& tabella = QStringLiteral("FatTest")) {
        return Righe(QStringLiteral("select NumRif from %1 order by Anno, NumRif").arg(tabella),
                     {QStringLiteral("NumRif")});
    }
    // The document a quote's rows went into.
    QStringList DocumentiDi(int numRif) {
        return Righe(QStringLiteral("select distinct NumRif from RigaDocFinto where PrevNumRif "
                                    "= %1 order by NumRif")
                         .arg(numRif),
                     {QStringLiteral("NumRif")});
    }
    // Columns of a header ("-" for Null).
    QStringList Campi(const QString& tabella, int numRif, const QStringList& colonne) {
        return Righe(QStringLiteral("select * from %1 where Anno = 2026 and NumRif = %2")
                         .arg(tabella)
                         .arg(numRif),
                     colonne)
            .value(0)
            .split(u'|');
    }
};
