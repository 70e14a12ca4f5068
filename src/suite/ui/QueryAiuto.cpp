/*
 * Builds the SELECT texts of the lookup component as strings. SqlElenco and SqlCodice share the
 * helpers here: ColonneSelect for the column list, AggiungiFiltri for the program's filter and the
 * account kind, Where to join conditions with And, and Simile for LIKE tests with escaped pattern
 * characters. Typed texts reach the SQL only as literals from UtilDbase::FormattaSql, and
 * engine-specific pieces (concatenation, date literals, row limits) come from the Dialetto passed
 * in.
 */
#include "suite/ui/QueryAiuto.h"

#include "suite/db/Dialetto.h"
#include "suite/db/UtilDbase.h"
#include "suite/values/Numeri.h"

#include <QRegularExpression>
#include <cmath>

namespace {

QString Qualifica(const QString& tabella, const QString& campo) {
    return tabella + u'.' + campo;
}

// The code as one SQL expression.
QString EspressioneCodice(const DefinizioneAiuto& def, const Dialetto& dialetto) {
    // One code column is used as it is; several are joined by the dialect's concatenation so a
    // LIKE test sees one text.
    if (def.campiCodice.size() == 1) {
        return Qualifica(def.tabella, def.campiCodice.front());
    }
    QStringList parti;
    for (const QString& c : def.campiCodice) {
        parti << Qualifica(def.tabella, c);
    }
    return dialetto.Concatena(parti);
}

// A LIKE condition on a text that may hold the pattern characters themselves.
QString Simile(const QString& espressione, const QString& testo, bool soloInizio) {
    QString modello;
    for (const QChar c : testo) {
        // Backslash is the escape character declared below, so it is escaped too: 10%_a becomes
        // 10\%\_a, and the pattern is 10\%\_a% when only the start counts, %10\%\_a% otherwise.
        if (c == u'\\' || c == u'%' || c == u'_') {
            modello += u'\\';
        }
        modello += c;
    }
    modello = (soloInizio ? QString() : QStringLiteral("%")) + modello + u'%';
    return espressione + QStringLiteral(" LIKE ") + UtilDbase::FormattaSql(modello) +
           QStringLiteral(" ESCAPE '\\'");
}

QStringList ColonneSelect(const DefinizioneAiuto& def, const QStringList& altre) {
    // Code and description come first; other names join only when not already present in any case,
    // and every name gets the table prefix.
    QStringList nomi = def.campiCodice;
    nomi << def.campoDescrizione;
    for (const QString& c : altre) {
        if (!nomi.contains(c, Qt::CaseInsensitive)) {
            nomi << c;
        }
    }
    QStringList r;
    for (const QString& n : nomi) {
        r << Qualifica(def.tabella, n);
    }
    return r;
}

QString Where(const QStringList& condizioni) {
    return condizioni.isEmpty()
               ? QString()
               : QStringLiteral(" Where ") + condizioni.join(QStringLiteral(" And "));
}

void AggiungiFiltri(QStringList& condizioni, const DefinizioneAiuto& def, const QString& filtro,
                    const QString& tipoConto) {
    if (!filtro.trimmed().isEmpty()) {
        // Parentheses keep an Or inside the program's filter from mixing with the And-joined
        // conditions.
        condizioni << u'(' + AdattaFiltro(filtro) + u')';
    }
    // The account kind is applied only when the definition names a kind column.
    if (!tipoConto.isEmpty() && !def.campoTipo.isEmpty()) {
        condizioni << Qualifica(def.tabella, def.campoTipo) + QStringLiteral(" = ") +
                          UtilDbase::FormattaSql(tipoConto);
    }
}

}  // namespace

ModoRicerca ModoDaTasto(int tasto) {
    // A negative code searches everywhere; 113, 114 and 115 pick code, description and everywhere,
    // and any other code lists every row.
    if (tasto < 0) {
        return ModoRicerca::Ovunque;
    }
    switch (tasto) {
        case 113:
            return ModoRicerca::Codice;
        case 114:
            return ModoRicerca::Descrizione;
        case 115:
            return ModoRicerca::Ovunque;
        default:
            return ModoRicerca::Tutto;
    }
}

QStringList ColonneValide(const QString& elenco, const QStringList& campiTabella,
                          const QString& tabella) {
    static const QRegularExpression separatori(QStringLiteral("[,;]"));
    QStringList r;
    for (QString nome : elenco.split(separatori, Qt::SkipEmptyParts)) {
        nome = nome.trimmed();
        // The last dot splits off an optional table prefix; a prefix naming another table drops
        // the name.
        const qsizetype punto = nome.lastIndexOf(u'.');
        if (punto >= 0) {
            if (nome.left(punto).trimmed().compare(tabella, Qt::CaseInsensitive) != 0) {
                continue;
            }
            nome = nome.mid(punto + 1).trimmed();
        }
        // A match yields the table's spelling, so the contains check removes doubles however they
        // were typed: with table Clienti and columns Nome, Citta, the list clienti.nome; NOME,
        // Altra.Citta gives just Nome.
        for (const QString& campo : campiTabella) {
            if (campo.compare(nome, Qt::CaseInsensitive) == 0) {
                if (!r.contains(campo)) {
                    r << campo;
                }
                break;
            }
        }
    }
    return r;
}

QString TipoContoDaValore(const Variant& tipo) {
    if (tipo.isVuotoONull()) {
        return {};
    }
    QString t = tipo.testo().trimmed();
    // When LeggiNumero reads a number it is rounded and its sign dropped: -2.4 gives 2, while 4
    // gives no kind.
    if (const auto n = LeggiNumero(t)) {
        const int k = static_cast<int>(std::abs(std::lround(*n)));
        return k >= 1 && k <= 3 ? QString::number(k) : QString();
    }
    if (t.startsWith(u'x', Qt::CaseInsensitive)) {
        t.remove(0, 1);
    }
    if (t.isEmpty()) {
        return {};
    }
    // Only the first character counts after an optional x: xCliente gives 3, F gives 2.
    switch (t.front().toLower().unicode()) {
        case u'g':
            return QStringLiteral("1");
        case u'c':
            return QStringLiteral("3");
        case u'f':
            return QStringLiteral("2");
        default:
            return t.front() >= u'1' && t.front() <= u'3' ? QString(t.front()) : QString();
    }
}

QStringList PartiCodice(const DefinizioneAiuto& def, const QString& codice) {
    const QString t = codice.trimmed();
    // Only three-column definitions are split; any other count keeps the whole trimmed code as one
    // part.
    if (def.campiCodice.size() != 3) {
        return {t};
    }
    // Fixed widths 2, 2 and the rest: 01-02-0003 and 01020003 both give 01, 02, 0003; a shorter
    // text leaves the trailing parts empty.
    if (t.contains(u'-')) {
        return {t.left(2), t.mid(3, 2), t.mid(6)};
    }
    return {t.left(2), t.mid(2, 2), t.mid(4)};
}

QString CodiceDaParti(const DefinizioneAiuto& def, const QStringList& parti) {
    if (def.campiCodice.size() != 3) {
        return parti.value(0);
    }
    // The parts are joined without a separator and the layout of the result is left to
    // FormattaNumero with the conto format.
    return UtilDbase::FormattaNumero(parti.join(QString()), u"conto");
}

QString AdattaFiltro(const QString& filtro) {
    static const QRegularExpression ucase(QStringLiteral(R"(\bucase\s*\()"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression lcase(QStringLiteral(R"(\blcase\s*\()"),
                                          QRegularExpression::CaseInsensitiveOption);
    // Only the SQL outside the quoted literals is touched.
    QString r;
    QString pezzo;
    bool inLetterale = false;
    // The piece gathered so far is flushed at each quote; only pieces outside a literal get the
    // renames, so ucase(Nome) = 'ucase(x)' becomes upper(Nome) = 'ucase(x)'.
    auto chiudiPezzo = [&] {
        if (!inLetterale) {
            pezzo.replace(ucase, QStringLiteral("upper("));
            pezzo.replace(lcase, QStringLiteral("lower("));
        }
        r += pezzo;
        pezzo.clear();
    };
    for (const QChar c : filtro) {
        if (c == u'\'') {
            chiudiPezzo();
            // A doubled quote inside a literal toggles twice, so the literal state is the same
            // after it.
            inLetterale = !inLetterale;
            r += c;
            continue;
        }
        pezzo += c;
    }
    chiudiPezzo();
    return r;
}

QString SqlElenco(const RicercaAiuto& ricerca, const Dialetto& dialetto) {
    const DefinizioneAiuto& def = *ricerca.def;
    QStringList condizioni;
    AggiungiFiltri(condizioni, def, ricerca.filtro, ricerca.tipoConto);
    const QString codice = ricerca.campoRicercaCodice.isEmpty()
                               ? EspressioneCodice(def, dialetto)
                               : Qualifica(def.tabella, ricerca.campoRicercaCodice);
    const QString descrizione = Qualifica(def.tabella, ricerca.campoRicercaDescrizione.isEmpty()
                                                           ? def.campoDescrizione
                                                           : ricerca.campoRicercaDescrizione);
    QString testo = ricerca.testo.trimmed();
    // For an account searched on its own code columns the typed text is first reformatted with
    // FormattaCodice; the description tests keep the trimmed typed text.
    if (def.campiCodice.size() == 3 && ricerca.campoRicercaCodice.isEmpty()) {
        testo = UtilDbase::FormattaCodice(testo, u"conto");
    }
    // An empty text adds no search condition in any mode.
    if (!testo.isEmpty()) {
        switch (ricerca.modo) {
            case ModoRicerca::Codice:
                // The code is matched from its start; the description, and both in the everywhere
                // mode, anywhere in the text.
                condizioni << Simile(codice, testo, true);
                break;
            case ModoRicerca::Descrizione:
                condizioni << Simile(descrizione, ricerca.testo.trimmed(), false);
                break;
            case ModoRicerca::Ovunque:
                condizioni << u'(' + Simile(codice, testo, false) + QStringLiteral(" Or ") +
                                  Simile(descrizione, ricerca.testo.trimmed(), false) + u')';
                break;
            case ModoRicerca::Tutto:
                break;
        }
    }
    QStringList ordine;
    // Description searches sort by description first, then by code; the other modes sort by code
    // only.
    if (ricerca.modo == ModoRicerca::Descrizione) {
        ordine << Qualifica(def.tabella, def.campoDescrizione);
    }
    for (const QString& c : def.campiCodice) {
        ordine << Qualifica(def.tabella, c);
    }
    return QStringLiteral("Select ") +
           ColonneSelect(def, ricerca.colonne).join(QStringLiteral(", ")) +
           QStringLiteral(" From ") + def.tabella + Where(condizioni) +
           QStringLiteral(" Order By ") + ordine.join(QStringLiteral(", "));
}

QString SqlCodice(const DefinizioneAiuto& def, const QStringList& parti, const QStringList& campi,
                  const QString& filtro, const QString& tipoConto) {
    QStringList condizioni;
    // One equality per code column; a missing part compares with what FormattaSql makes of an
    // empty text.
    for (qsizetype i = 0; i < def.campiCodice.size(); ++i) {
        condizioni << Qualifica(def.tabella, def.campiCodice[i]) + QStringLiteral(" = ") +
                          UtilDbase::FormattaSql(parti.value(i));
    }
    AggiungiFiltri(condizioni, def, filtro, tipoConto);
    return QStringLiteral("Select ") + ColonneSelect(def, campi).join(QStringLiteral(", ")) +
           QStringLiteral(" From ") + def.tabella + Where(condizioni);
}

QString SqlCambio(const OrigineCambi& origine, const QString& moneta, const Data& data,
                  const Dialetto& dialetto) {
    // Rates dated on or before the date, newest first; PrimeRighe keeps only the first row, the
    // rate in force.
    const QString select =
        QStringLiteral("Select ") + origine.campoCambio + QStringLiteral(", ") + origine.campoData +
        QStringLiteral(" From ") + origine.tabella + QStringLiteral(" Where ") +
        origine.campoMoneta + QStringLiteral(" = ") + UtilDbase::FormattaSql(moneta) +
        QStringLiteral(" And ") + origine.campoData + QStringLiteral(" <= ") +
        dialetto.LetteraleData(data.soloData(), false) + QStringLiteral(" Order By ") +
        origine.campoData + QStringLiteral(" Desc");
    return dialetto.PrimeRighe(select, 1);
}
