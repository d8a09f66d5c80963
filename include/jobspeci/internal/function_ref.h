// The callbacks of the tier and the tools: a reference to a callable, which it neither owns nor
// copies, two pointers wide and made without allocating. Taken by value, as a parameter, by a
// function that calls it before it returns:
//
//   void WriteEach(const std::vector<int>& values, FunctionRef<void(int)> write);
//   WriteEach(values, [&](int value) { out << value; });
//
// The callable must outlive every call through the reference: a lambda written in the call, as
// above, does. The library's public callbacks (DifferenceVisitor, JsonOptions) stay
// std::function, whose layout is part of the interface.
#ifndef JOBSPECI_INTERNAL_FUNCTION_REF_H
#define JOBSPECI_INTERNAL_FUNCTION_REF_H

#include <memory>
#include <type_traits>
#include <utility>

namespace zarn::iface::jobspeci::internal {

template <class Signature>
class FunctionRef;

template <class Result, class... Arguments>
class FunctionRef<Result(Arguments...)> {
 public:
  // Refers to `callable`, a lambda or another object that can be called with Arguments.
  template <class Callable,
            class = std::enable_if_t<
                !std::is_same_v<std::remove_cv_t<std::remove_reference_t<Callable>>, FunctionRef> &&
                std::is_invocable_r_v<Result, Callable&, Arguments...>>>
  FunctionRef(Callable&& callable) noexcept  // NOLINT(google-explicit-constructor): as a lambda
      : object_(const_cast<void*>(static_cast<const void*>(std::addressof(callable)))),
        call_(&Call<std::remove_reference_t<Callable>>) {}

  Result operator()(Arguments... arguments) const {
    return call_(object_, std::forward<Arguments>(arguments)...);
  }

 private:
  template <class Callable>
  static Result Call(void* object, Arguments... arguments) {
    return static_cast<Result>(
        (*static_cast<Callable*>(object))(std::forward<Arguments>(arguments)...));
  }

  void* object_;
  Result (*call_)(void*, Arguments...);
};

}  // namespace zarn::iface::jobspeci::internal

#endif  // JOBSPECI_INTERNAL_FUNCTION_REF_H
