/*
 * Sends every notice through one replaceable handler kept in a function-local static. The default
 * handler writes a one-line MSGBOX record to standard error.
 */
#include "company/AvvisiAzienda.h"

#include <cstdio>

namespace {

int AvvisoSuStderr(TipoAvviso, const QString& testo, int numeroErrore) {
    QString t =
        numeroErrore != 0 ? QStringLiteral("Errore(%1): %2").arg(numeroErrore).arg(testo) : testo;
    // Backslashes are doubled first so the \n escapes added next stay distinct. Every newline form
    // is escaped, which keeps the record on one line.
    t.replace(u'\\', QStringLiteral("\\\\"));
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\\n"));
    t.replace(u'\r', QStringLiteral("\\n"));
    t.replace(u'\n', QStringLiteral("\\n"));
    const QByteArray riga = ("MSGBOX|&Ok|" + t + u'\n').toUtf8();
    std::fwrite(riga.constData(), 1, static_cast<size_t>(riga.size()), stderr);
    std::fflush(stderr);
    return 1;
}

GestoreAvvisi& Gestore() {
    static GestoreAvvisi gestore = AvvisoSuStderr;
    return gestore;
}

}  // namespace

int MostraAvviso(TipoAvviso tipo, const QString& testo, int numeroErrore) {
    // An empty handler answers 1, the only button.
    return Gestore() ? Gestore()(tipo, testo, numeroErrore) : 1;
}

GestoreAvvisi ImpostaGestoreAvvisi(GestoreAvvisi gestore) {
    GestoreAvvisi vecchio = std::move(Gestore());
    // An empty argument restores the default handler. The previous handler is returned so a test
    // can put it back.
    Gestore() = gestore ? std::move(gestore) : GestoreAvvisi(AvvisoSuStderr);
    return vecchio;
}
