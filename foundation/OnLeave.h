#pragma once

#include <exception>
#include <type_traits>
#include <utility>

// Work to run as a function's scope is left, however it is left: a list read again after a command, the status and
// the actions brought up to date, a setting put back. The work may run SQL, so it may fail (a connection that is
// gone fails every statement):
// - while an exception unwinds the scope, the work's own failure is dropped: the exception in flight says what
//   failed, and a second one leaving a destructor would end the program;
// - when the scope ends normally, the work's failure is the scope's own and raises, for the command to say.
// Only for a function's local scope: the destructor raises, which is sound only where no other exception can be in
// flight but the one it checks for.
template <class TWork> class TOnLeave final
{
public:
    explicit TOnLeave(TWork work)
        : FWork(std::move(work))
        , FUnwinding(std::uncaught_exceptions())
    {}
    ~TOnLeave() noexcept(false)
    {
        if (std::uncaught_exceptions() > FUnwinding) {
            try {
                FWork();
            } catch (...) {
                // Dropped, see above.
            }
            return;
        }
        FWork();
    }
    TOnLeave(const TOnLeave&) = delete;
    TOnLeave& operator=(const TOnLeave&) = delete;
    TOnLeave(TOnLeave&&) = delete;
    TOnLeave& operator=(TOnLeave&&) = delete;

private:
    TWork FWork;
    int FUnwinding;
};

template <class TWork> [[nodiscard]] TOnLeave<std::decay_t<TWork>> OnLeave(TWork&& work)
{
    return TOnLeave<std::decay_t<TWork>>(std::forward<TWork>(work));
}
