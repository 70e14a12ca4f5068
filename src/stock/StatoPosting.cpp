/*
 * A single function-local instance, built on first use and shared by every caller.
 */
#include "stock/StatoPosting.h"

StatoPostingMov& StatoPosting() {
    static StatoPostingMov stato;
    return stato;
}
