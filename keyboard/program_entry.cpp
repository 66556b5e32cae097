#include "keyboard/program_entry.h"

#include <exception>

#include "keyboard/tavro1.h"
#include "toolkit/application.h"

int ProgramEntry(TApplication& application) {
  try {
    application.Initialize();
    application.CreateForm(Form1);
    application.Run();
  } catch (const Exception& exception) {
    application.ShowException(exception);
    return 1;
  } catch (const std::exception& exception) {
    application.ShowException(Exception(exception.what()));
    return 1;
  } catch (...) {
    // What is not even a standard exception has no text to report.
    application.ShowException(Exception(""));
    return 1;
  }
  return 0;
}
