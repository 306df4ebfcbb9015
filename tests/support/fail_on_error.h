#pragma once

#include "core/domain/errors.h"

#include <gtest/gtest.h>

#include <exception>
#include <functional>

namespace quillo::test {

// The error handler of a listener that expects no failure: one fails the test with its text.
inline std::function<void(std::exception_ptr)> failOnError() {
    return [](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the stream failed: " << displayTextOf(e).toStdString();
        } catch (...) {
            ADD_FAILURE() << "the stream failed with an unknown error";
        }
    };
}

}  // namespace quillo::test
