#pragma once

#include <QString>
#include <cstdint>

struct ContestoAzienda;

// The next registration number of a header table: one above the highest psCampo of the year
// (pbAzzera false), or of the range of years before or from the host's "Coge.AnnoAzzera"
// (pbAzzera true; all years when that is 0); 1 when there is none.
//
// The number is reserved in NumeriRiservati under the table's sequence, so that two
// workstations asking at the same time never get the same one; asked again before it is
// used, the same process gets the same number back. Table and field must be plain names.
int32_t ProssimoNumero(const ContestoAzienda& az, int16_t piAnno, const QString& psTabella,
                       const QString& psCampo, bool pbAzzera);
