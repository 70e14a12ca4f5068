#pragma once
// A company database for the warehouse posting's tests: the movement tables, the reasons, the
// locks and the number reservations, a fake host with the warehouse's fiscal year 2026 and
// user "mario", and the company's decimals (euro 2, unit values 4, lire 0, quantities 3).

#include "common/ContestoProva.h"
#include "common/DbProva.h"
#include "common/GlobaleProva.h"
#include "common/MenuClientFinto.h"
#include "company/BloccoRecord.h"
#include "frame/StatoFrame.h"
#include "suite/db/GestRecordset.h"

#include <QStringList>
#include <memory>
#include <utility>

class AmbienteStock {
public:
    explicit AmbienteStock(DbProva::Motore motore, const QStringList& altreTabelle = {})
        : db(Opzioni(motore, altreTabelle)), az(m_ctx.az) {
        host.utente = QStringLiteral("mario");
        host.parametri[QStringLiteral("Mag.AnnoCorr")] = QStringLiteral("2026");
        host.parametri[QStringLiteral("Mag.DataInizio")] = QStringLiteral("01/01/2026");
        host.parametri[QStringLiteral("Mag.DataFine")] = QStringLiteral("31/12/2026");
        az.db = db.Base();
        az.host = &host;
        az.giNumDecQta = 3;
        az.giNumDecQtaMasc = 3;
        az.giNumDecLire = 0;
        az.giNumDecGestLire = 0;
        az.giNumDecEuro = 2;
        az.giNumDecGestEuro = 4;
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
    // The company services not yet handed a context reach the host and the lock module
    // through the frame's and the company's own variables.
    GlobaleProva<MenuClient*> m_hostFrame{gMenuClient, &host};
    GlobaleProva<std::unique_ptr<GestRecordset>> m_lock{gRsLock, nullptr};
    GlobaleProva<QString> m_chiaveLock{gsKeyLock, QString()};
    ContestoProva m_ctx;

public:
    // The test's company context: its database, its host and the decimals above.
    ContestoAzienda& az;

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
};
