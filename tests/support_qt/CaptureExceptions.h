#pragma once

// Collects the messages of exceptions the widget layer reports, instead of showing the error box.

#include "vcl/Application.h"

#include <string>
#include <vector>

struct ExceptionCapture {
    std::vector<std::string> messages;
    ExceptionCapture()
    {
        vcl::Application->SetExceptionHook([this](const std::string& m) { messages.push_back(m); });
    }
    ~ExceptionCapture() { vcl::Application->SetExceptionHook({}); }
    ExceptionCapture(const ExceptionCapture&) = delete;
    ExceptionCapture& operator=(const ExceptionCapture&) = delete;
};
