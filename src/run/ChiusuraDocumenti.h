#pragma once

#include "run/ServiziEvasione.h"

#include <QString>
#include <cstdint>

// The closing of the documents a normal run produced: for each document listed in the run's
// DocDaElab recordset, the footer (CalcolatorePiede), the stamp data of an invoice's
// electronic invoice, the six totals into the header, the release of the document's lock and
// of its DocDaElab row.
//
// Each document is closed in one short transaction of its own: it is either closed
// completely or left as it was, still listed and locked for the recovery. A document is left
// so, its cause in the run log, when the run no longer holds its lock (a lock row of someone
// else is never changed or deleted), when the footer calculation failed (its lines go into
// the run log; the notices of a calculation that did not fail go there too, and the document
// closes), when its stamp data cannot be written, or on any error. The closing then stops
// and sets pbEsci, so that the run does not end as if all went well: the documents
// after it stay listed too, and the stored selection stays.
class ChiusuraDocumenti : public ServizioChiusura {
public:
    void ChiudiDocumenti(scEvaPrev& e, QString& psKeyDocDaElab, bool& pbEsci) override;

private:
    // Closes the document on which the DocDaElab recordset stands: true when it is closed.
    bool ChiudiDocumento(scEvaPrev& e, const QString& psKeyDocDaElab, int16_t piAnno,
                         int32_t plNumRif);
    // The header of the document with the customer's stamp flag for delivery notes and
    // orders, changeable.
    static QString SqlTestata(const PreventivoInCorso& s, const QString& psDocEvaTipo,
                              int16_t piAnno, int32_t plNumRif);
};
