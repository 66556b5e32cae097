#include "keyboard/program_entry.h"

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
  } catch (...) {
    // Anything that is not the toolkit's exception is reported with an empty message.
    application.ShowException(Exception(""));
    return 1;
  }
  return 0;
}
