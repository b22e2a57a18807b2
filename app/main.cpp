#include "form/Form1.h"
#include "runtime/Application.h"

int main(int argc, char* argv[])
{
    return runtime::start(argc, argv,
                          {.title = "ZORVANTI", .version = ZORVANTI_VERSION, .startupForm = [] {
                               return std::make_unique<form::Form1>();
                           }});
}
