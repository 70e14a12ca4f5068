#pragma once
// A company database for the warehouse posting's tests: the movement tables, the reasons, the
// locks and the number reservations, a fake host with the warehouse's fiscal year 2026 and
// user "mario", and the company's decimals (euro 2, unit values 4, lire 0, quantities 3).

#include "common/DbProva.h"
#include "common/MenuClientFinto.h"
#include "company/BloccoRecord.h"
#include "company/ContestoAzienda.h"
#include "frame/StatoFrame.h"
#include "suite/db/GestRecordset.h"

#include <QStringList>

class AmbienteStock {
public:
    explicit AmbienteStock(DbProva::Motore motore, const QStringList& altreTabelle = {})
        : db(Opzioni(motore, altreTabelle)),
          m_host(gMenuClient),
          m_dec{AziendaPrg().giNumDecQta,  AziendaPrg().giNumDecQtaMasc,
                AziendaPrg().giNumDecLire, AziendaPrg().giNumDecGestLire,
                AziendaPrg().giNumDecEuro, AziendaPrg().giNumDecGestEuro} {
        host.utente = QStringLiteral("mario");
        host.parametri[QStringLiteral("Mag.AnnoCorr")] = QStringLiteral("2026");
        host.parametri[QStringLiteral("Mag.DataInizio")] = QStringLiteral("01/01/2026");
        host.parametri[QStringLiteral("Mag.DataFine")] = QStringLiteral("31/12/2026");
        gMenuClient = &host;
        AziendaPrg().giNumDecQta = 3;
        AziendaPrg().giNumDecQtaMasc = 3;
        AziendaPrg().giNumDecLire = 0;
        AziendaPrg().giNumDecGestLire = 0;
        AziendaPrg().giNumDecEuro = 2;
        AziendaPrg().giNumDecGestEuro = 4;
    }
    ~AmbienteStock() {
        gRsLock.reset();
        gsKeyLock.clear();
        gMenuClient = m_host;
        AziendaPrg().giNumDecQta = m_dec[0];
        AziendaPrg().giNumDecQtaMasc = m_dec[1];
        AziendaPrg().giNumDecLire = m_dec[2];
        AziendaPrg().giNumDecGestLire = m_dec[3];
        AziendaPrg().giNumDecEuro = m_dec[4];
        AziendaPrg().giNumDecGestEuro = m_dec[5];
    }
    AmbienteStock(const AmbienteStock&) = delete;
    AmbienteStock& operator=(const AmbienteStock&) = delete;

    // Rows of a select, each its columns joined by "|" ("-" for Null).
    QStringList Righe(const QString& sql, const QStringList& colonne) {
        GestRecordset rs;
        const QString k = rs.ApriRs(db.Conn(), db.Nome(), {}, sql, false, kRsSoloLettura);
        QStringList righe;
        for (; !rs.Eof(k); rs.MuoviSucc(k)) {
            QStringList r;
            for (const QString& c : colonne) {
                const Variant v = rs.ValoreCampo(k, c);
                r << (v.isNull() ? QStringLiteral("-") : v.testo());
            }
            righe << r.join(u'|');
        }
        return righe;
    }

    DbProva db;
    MenuClientFinto host;

private:
    static DbProva::Opzioni Opzioni(DbProva::Motore motore, const QStringList& altre) {
        DbProva::Opzioni o;
        o.tabelle = {QStringLiteral("MovMagTes"),      QStringLiteral("MovMagDett"),
                     QStringLiteral("MovMagDettApp"),  QStringLiteral("MovMagLiv"),
                     QStringLiteral("MovMagLivApp"),   QStringLiteral("MagCausali"),
                     QStringLiteral("Articoli"),       QStringLiteral("LockGest"),
                     QStringLiteral("NumeriRiservati")};
        o.tabelle << altre;
        o.motore = motore;
        return o;
    }
    MenuClient* m_host;
    int16_t m_dec[6];
};
