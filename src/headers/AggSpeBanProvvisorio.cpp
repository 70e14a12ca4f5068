// Placeholder until the charge rows land: no charge row is written.
#include "headers/AggSpeBan.h"

// Ignores every argument and reports success: the error outputs are reset and 0 is returned, so no
// charge row is written.
int32_t AggSpeseBancarie(const QString&, int16_t, int32_t, const QString&, const QString&,
                         const QString&, const QString&, const QString&, const QString&,
                         const QString&, const QString&, const QString&, int32_t& plNumErr,
                         QString& psDescErr) {
    plNumErr = 0;
    psDescErr.clear();
    return 0;
}

// The same for stamp duty: nothing is written, the error outputs are cleared and 0 comes back.
int32_t AggSpeseBolli(const QString&, int16_t, int32_t, const QString&, const QString&,
                      const QString&, const QString&, const QString&, const QString&,
                      const QString&, const QString&, const QString&, int32_t& plNumErr,
                      QString& psDescErr) {
    plNumErr = 0;
    psDescErr.clear();
    return 0;
}
