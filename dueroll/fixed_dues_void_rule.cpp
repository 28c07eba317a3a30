#include "fixed_dues_void_rule.h"

#include <string>

long fixed_dues_void_rule(vt::Transaction& tx, const fixed_plan& plan) {
    const std::string table(plan.table);
    tx.execute("update " + table +
               " set bz_zuofei = 1 where bz_zuofei = 0 and not exists (select 1 from "
               "cheliang_feiyongleixing f where f.bz_guding = 1 and cast(f.id as varchar(20)) = "
               "ltrim(rtrim(" +
               table + ".feiyongleixing)))");
    // A commit after a failed update rolls it back and reports the failure.
    return tx.commit();
}
