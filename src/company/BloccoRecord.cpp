#include "company/BloccoRecord.h"

#include "company/ContestoAzienda.h"
#include "company/TestiBlocco.h"
#include "frame/MostraErrore.h"
#include "frame/MsgCom.h"
#include "frame/Riquadri.h"
#include "frame/StatoFrame.h"
#include "suite/db/AmbitoTrans.h"
#include "suite/db/GestConnessione.h"
#include "suite/db/GestRecordset.h"
#include "suite/db/UtilDbase.h"
#include "suite/host/MenuClient.h"
#include "suite/values/ConfrontaTesti.h"
#include "suite/values/Data.h"
#include "suite/values/Errore.h"

#include <QDateTime>
#include <QHash>
#include <exception>

std::unique_ptr<GestRecordset> gRsLock;
QString gsKeyLock;

namespace {

// What this process wrote into each lock row it took, by the key of its recordset: a row
// found held by someone, or only tested, is never in here, so it is never changed or deleted.
struct LockPreso {
    QString utente;
    ::Data ora;
};
QHash<QString, LockPreso> gLockPresi;

// Re-reads the row under the key for a change: true when it is still the one this process
// wrote (an unlock utility may have removed it, and someone else taken the record since).
bool EditaLockProprio(GestRecordset& rs, const QString& chiave) {
    const auto it = gLockPresi.constFind(chiave);
    // No current row: deleted already (EliminaRigaLock).
    if (it == gLockPresi.cend() || !rs.Aperto(chiave) || rs.Posizione(chiave) < 0) {
        return false;
    }
    rs.Modifica(chiave);
    return Uguale(rs.LeggiCampo(chiave, u"Utente").testo(), it->utente) &&
           rs.LeggiCampo(chiave, u"Ora").data() == it->ora;
}

[[noreturn]] void ErroreLockNonProprio(const QString& chiave) {
    gLockPresi.remove(chiave);
    throw Errore(ErrNessunRecord,
                 QStringLiteral("Il blocco del record non è tenuto da questo programma"),
                 QStringLiteral("BloccaRecord"));
}

}  // namespace

GestRecordset& RsLock() {
    if (!gRsLock) {
        gRsLock = std::make_unique<GestRecordset>();
    }
    return *gRsLock;
}

namespace {
// Look-ups again after an insert lost on the key to another workstation.
constexpr int kTentativiChiaveDuplicata = 10;
}  // namespace

int16_t BloccaRecord(const ContestoAzienda& az, const QString& psStato, const QString& psTipo,
                     int16_t piAnno, int32_t plNumReg, bool& pbNuovo, bool pbMessaggio,
                     QString& psChiave, const QString& psDescrizione, QString& psUtente,
                     QString& psGestione, QString& psVarie, bool pbSoloTest,
                     const QString& psPadreTipo, int16_t piPadreAnno, int32_t plPadreNumReg,
                     int16_t piStessoUtente, QString& psStatoLetto) {
    if (pbSoloTest) {
        pbNuovo = true;
    }
    psUtente.clear();
    psVarie.clear();
    psStatoLetto.clear();
    const bool standard = Uguale(psChiave, QStringLiteral("Standard"));
    QString chiave = standard ? gsKeyLock : psChiave;
    int16_t esito = BloccoOccupato;
    RegistraErroreBlocco(0, QString());
    // On a server another workstation may insert the same row between the look-up and the
    // insert: the insert then fails on the key once the other commits. The row is looked for
    // again, so that the answer names its holder (or the lock is taken, if already released).
    for (int tentativo = 1;; ++tentativo) {
        try {
            GestRecordset& rs = RsLock();
            if (!pbNuovo) {
                if (!EditaLockProprio(rs, chiave)) {
                    ErroreLockNonProprio(chiave);
                }
                rs.ScriviCampo(chiave, u"Stato", psStato);
                rs.Aggiorna(chiave);
                esito = BloccoPreso;
            } else {
                // Whatever the key held before, it no longer stands for a lock of ours.
                gLockPresi.remove(chiave);
                // The row is looked for and written in one transaction (a savepoint inside the
                // caller's): on a file database it first waits for another program's open write,
                // which may be taking this very lock, and then finds its row, instead of missing
                // it and failing on the key.
                AmbitoTrans ambito = pbSoloTest ? AmbitoTrans() : az.db.IniziaTrans();
                chiave = rs.ApriRs(
                    az.db, chiave,
                    QStringLiteral("Select * from LockGest Where Tipo = ") +
                        UtilDbase::FormattaSql(psTipo) + QStringLiteral(" AND Anno = ") +
                        UtilDbase::FormattaSql(piAnno) + QStringLiteral(" AND NumReg = ") +
                        UtilDbase::FormattaSql(plNumReg),
                    false, kRsModificabile);
                gLockPresi.remove(chiave);
                if (rs.NessunRecord(chiave)) {
                    if (pbSoloTest) {
                        esito = BloccoAssente;
                    } else {
                        rs.Aggiungi(chiave);
                        rs.ScriviCampo(chiave, u"Tipo", psTipo);
                        rs.ScriviCampo(chiave, u"Anno", piAnno);
                        rs.ScriviCampo(chiave, u"NumReg", plNumReg);
                        rs.ScriviCampo(chiave, u"Utente", az.Host().Utente());
                        rs.ScriviCampo(chiave, u"Stato", psStato);
                        rs.ScriviCampo(chiave, u"Ora",
                                       ::Data::daQDateTime(QDateTime::currentDateTime()));
                        rs.ScriviCampo(chiave, u"Gestione", psGestione);
                        rs.ScriviCampo(chiave, u"Varie", psVarie);
                        rs.ScriviCampo(chiave, u"PadreTipo", psPadreTipo);
                        rs.ScriviCampo(chiave, u"PadreAnno", piPadreAnno);
                        rs.ScriviCampo(chiave, u"PadreNumReg", plPadreNumReg);
                        rs.Aggiorna(chiave);
                        rs.Riaggiorna(chiave);
                        const LockPreso preso{rs.LeggiCampo(chiave, u"Utente").testo(),
                                              rs.LeggiCampo(chiave, u"Ora").data()};
                        ambito.Conferma();
                        gLockPresi.insert(chiave, preso);
                        esito = BloccoPreso;
                    }
                } else {
                    psUtente = rs.LeggiCampo(chiave, u"Utente").testo();
                    psVarie = rs.LeggiCampo(chiave, u"Varie").testo();
                    psStatoLetto = rs.LeggiCampo(chiave, u"Stato").testo();
                    psGestione = rs.LeggiCampo(chiave, u"Gestione").testo();
                    ambito.Conferma();  // before any message: no wait on the user with it open
                    if (Uguale(psUtente, az.Host().Utente()) && piStessoUtente > 0) {
                        esito = BloccoStessoUtente;
                    } else if (pbMessaggio && !pbSoloTest) {
                        msgCom(TestoRecordInUso(psDescrizione, piAnno, plNumReg, psUtente,
                                                psGestione));
                    }
                    if (pbSoloTest) {
                        esito = BloccoPreso;
                    }
                }
            }
        } catch (const Errore& e) {
            const int codice = UtilDbase::CodiceErrore(e.numero());
            if (codice == ErrChiaveDuplicata && pbNuovo && !pbSoloTest &&
                tentativo < kTentativiChiaveDuplicata) {
                continue;
            }
            RegistraErroreBlocco(e.numero(), e.descrizione());
            const bool rifiutato = codice == ErrChiaveDuplicata || codice == ErrDriver;
            esito = rifiutato ? BloccoRifiutato : BloccoErrore;
            if (pbMessaggio) {
                if (rifiutato) {
                    MsgBoxSistema(TestoRecordInUsoBreve(psDescrizione), PulsantiBox::Ok,
                                  IconaBox::Critica, TitoloProgramma());
                } else {
                    MostraErrore(Variant(e.descrizione()), Variant(e.numero()), QString(),
                                 QString());
                }
            }
        } catch (const std::exception& e) {
            RegistraErroreBlocco(ErrDriver, QString::fromLocal8Bit(e.what()));
            esito = BloccoErrore;
            if (pbMessaggio) {
                MostraErrore(Variant(QString::fromLocal8Bit(e.what())), Variant(ErrDriver),
                             QString(), QString());
            }
        }
        break;
    }
    if (standard) {
        gsKeyLock = chiave;
    } else {
        psChiave = chiave;
    }
    return esito;
}

namespace {

void EliminaSeProprio(GestRecordset& rs, const QString& chiave) {
    try {
        if (EditaLockProprio(rs, chiave)) {
            rs.Elimina(chiave);
        }
    } catch (const std::exception&) {
        // A row already gone, or a recordset no longer open: nothing to release.
    }
}

}  // namespace

void EliminaRigaLock(const QString& psChiave) {
    try {
        EliminaSeProprio(RsLock(), psChiave);
    } catch (const std::exception&) {
    }
}

void SbloccaRecord(QString* pvChiave, bool pbChiudi) {
    QString& chiave = pvChiave ? *pvChiave : gsKeyLock;
    try {
        GestRecordset& rs = RsLock();
        EliminaSeProprio(rs, chiave);
        gLockPresi.remove(chiave);
        if (pbChiudi) {
            rs.ChiudiRs(chiave);
            chiave.clear();
        }
    } catch (const std::exception&) {
    }
}
