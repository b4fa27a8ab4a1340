#pragma once
// The loop every list read shares: each remaining row of a result turned into a value by the row's mapper.

#include "platform/data/Database.h"

#include <type_traits>
#include <utility>
#include <vector>

namespace pl {

template<typename Mapper>
auto collectRows(Recordset rows, Mapper &&map)
    -> std::vector<std::decay_t<std::invoke_result_t<Mapper &, const Recordset &>>>
{
    std::vector<std::decay_t<std::invoke_result_t<Mapper &, const Recordset &>>> values;
    while (rows.next())
        values.push_back(map(std::as_const(rows)));
    return values;
}

} // namespace pl
