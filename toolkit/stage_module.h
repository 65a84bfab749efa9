#pragma once

// A stage's own shared module (libsurface3d-text.so, libsurface3d-formula.so), opened by path
// with every symbol bound at once, so that a library it needs and cannot find is reported when
// it is loaded rather than at a later call. It stays loaded once loaded (RTLD_NODELETE): the
// libraries it pulls in keep process-wide state.
//
//   TStageModule("libsurface3d-text.so", "surface3d_text_entry", "the text stage")
//       -> the module's entry, found beside an installed program or in the build tree
//   the module missing  -> throws std::runtime_error: cannot load the text stage: <reason>
//   no such entry       -> throws std::runtime_error naming the module and the entry
//
// It is looked for by path (not through a run path, which a sanitizer's dlopen would not see):
// installed, at the library folder's surface3d/ as seen from the program's bin/; else in the
// build tree that made the program.

namespace tk {

class TStageModule {
  public:
    TStageModule(const char *fileName, const char *entryName, const char *stage);
    ~TStageModule();
    TStageModule(const TStageModule &) = delete;
    TStageModule &operator=(const TStageModule &) = delete;

    // The entry's address, to be read as the type the module defines it with.
    const void *Entry() const { return entry_; }

  private:
    void *handle_ = nullptr;
    const void *entry_ = nullptr;
};

} // namespace tk
