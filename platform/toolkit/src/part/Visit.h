// The host's visit rule, shared by every visit call: the filter's PRO_TK_CONTINUE skips an
// item, the action's PRO_TK_NO_ERROR or PRO_TK_CONTINUE goes on and any other status stops the
// visit and is returned; a visit that called the action for nothing returns PRO_TK_E_NOT_FOUND.
#pragma once

#include <ProToolkit.h>

#include <type_traits>
#include <vector>

namespace vexhost {

// `filter(x)` gives the filter's status (0 without a filter); `action(x, status)` the action's.
// `alive(x)` tells whether x still exists: the model may change while the visit runs.
template <class T, class Alive, class Filter, class Action>
ProError runVisit(const std::vector<T>& items, Alive alive, Filter filter, Action action) {
  bool visited = false;
  for (const T& x : items) {
    if (!alive(x)) continue;
    ProError status = filter(x);
    if (status == PRO_TK_CONTINUE) continue;
    if (!alive(x)) continue;
    visited = true;
    ProError result = action(x, status);
    if (result != PRO_TK_NO_ERROR && result != PRO_TK_CONTINUE) return result;
  }
  return visited ? PRO_TK_NO_ERROR : PRO_TK_E_NOT_FOUND;
}

// runVisit with the toolkit's own callbacks, `filter(x, data)` (may be null) and
// `action(x, status, data)`: a handle goes to them as it is, a record as a pointer to a copy, so
// a callback cannot change the list being visited.
template <class T, class Alive, class Filter, class Action>
ProError runToolkitVisit(const std::vector<T>& items, Alive alive, Filter filter, Action action,
                         ProAppData data) {
  if constexpr (std::is_pointer_v<T>) {
    return runVisit(
        items, alive, [&](T x) { return filter ? filter(x, data) : PRO_TK_NO_ERROR; },
        [&](T x, ProError status) { return action(x, status, data); });
  } else {
    return runVisit(
        items, alive,
        [&](const T& x) {
          T copy = x;
          return filter ? filter(&copy, data) : PRO_TK_NO_ERROR;
        },
        [&](const T& x, ProError status) {
          T copy = x;
          return action(&copy, status, data);
        });
  }
}

}  // namespace vexhost
