/*
 * Loads a plug-in module once per path and keeps it for the rest of the run, recording the
 * module's traces and assertion reports under a mutex. Get loads the library, calls its startup
 * entry with the host services, then calls its register entry into a collection, whose data
 * becomes the description. Effect, ComponentFor and the create calls read that description
 * afterwards. Shutdown runs in the destructor, which the static map holding every connection
 * delays until program exit.
 */
#include "ModuleConnection.h"

#include <map>

#include "AAX_StemFormat.h"

namespace hostkit {

AAX_Result ModuleHostServices::HandleAssertFailure(const char* expression, const char*, int32_t) {
  // The lock lets the module report from any thread without racing readers.
  std::lock_guard<std::mutex> lock(mMutex);
  // A null expression is recorded as empty text; file and line are dropped.
  mMessages.push_back(std::string("assertion failed: ") + (expression ? expression : ""));
  return AAX_SUCCESS;
}

AAX_Result ModuleHostServices::Trace(const char* message) {
  std::lock_guard<std::mutex> lock(mMutex);
  mMessages.push_back(std::string("trace: ") + (message ? message : ""));
  return AAX_SUCCESS;
}

std::vector<std::string> ModuleHostServices::Messages() const {
  // Returns a copy, so the caller reads it without holding the lock.
  std::lock_guard<std::mutex> lock(mMutex);
  return mMessages;
}

void ModuleHostServices::Clear() {
  std::lock_guard<std::mutex> lock(mMutex);
  mMessages.clear();
}

std::shared_ptr<ModuleConnection> ModuleConnection::Get(const std::string& path,
                                                        std::string& error) {
  // One connection per module file for the whole run: hosts keep a module loaded while they use it.
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<ModuleConnection>> connections;
  std::lock_guard<std::mutex> lock(mutex);
  // Keyed by the path string as given, so the same file under another spelling gets a second
  // connection.
  if (auto found = connections.find(path); found != connections.end()) return found->second;

  std::shared_ptr<ModuleConnection> connection(new ModuleConnection);
  // A failed load returns before the map is written, so a later call tries the file again.
  if (!connection->mLibrary.Load(path, error)) return nullptr;
  ModuleLibrary& library = connection->mLibrary;
  if (library.startup) library.startup(&connection->mServices);
  if (library.registerPlugin) {
    void* definition = nullptr;
    // The definition pointer is discarded; the register result is kept and the description copied
    // whether or not registration succeeded.
    connection->mRegisterResult = library.registerPlugin(&connection->mCollection, &definition);
    connection->mDescription = connection->mCollection.Data();
  }
  connections[path] = connection;
  return connection;
}

ModuleConnection::~ModuleConnection() {
  if (mLibrary.shutdown) mLibrary.shutdown(nullptr);
}

const ModuleEffect* ModuleConnection::Effect() const {
  // Only the first described effect is ever used.
  return mDescription.effects.empty() ? nullptr : &mDescription.effects.front();
}

const ModuleComponent* ModuleConnection::ComponentFor(int nChannels) const {
  // Returns the first component that matches, so the order of components decides ties.
  if (const ModuleEffect* effect = Effect())
    for (const ModuleComponent& component : effect->components)
      if (AAX_STEM_FORMAT_CHANNEL_COUNT(static_cast<uint32_t>(
              component.Property(AAX_eProperty_InputStemFormat))) == nChannels)
        return &component;
  return nullptr;
}

AAX_IEffectParameters* ModuleConnection::CreateInstance() const {
  const ModuleEffect* effect = Effect();
  // Checked with count first because at would throw for a missing ID.
  if (!effect || !effect->procs.count(kAAX_ProcPtrID_Create_EffectParameters)) return nullptr;
  const auto create = reinterpret_cast<AAX_CCreateEffectParametersProc>(
      effect->procs.at(kAAX_ProcPtrID_Create_EffectParameters));
  return create ? create() : nullptr;
}

AAX_IEffectGUI* ModuleConnection::CreateView() const {
  const ModuleEffect* effect = Effect();
  if (!effect || !effect->procs.count(kAAX_ProcPtrID_Create_EffectGUI)) return nullptr;
  const auto create =
      reinterpret_cast<AAX_CCreateEffectGUIProc>(effect->procs.at(kAAX_ProcPtrID_Create_EffectGUI));
  return create ? create() : nullptr;
}

AAX_Result ModuleConnection::Restart() {
  // Passes the same services object, so messages from both startups end up in one list.
  return mLibrary.startup ? mLibrary.startup(&mServices) : AAX_ERROR_NULL_OBJECT;
}

std::string ModuleConnection::ResultText(AAX_Result result) {
  // The plain decimal code, for example -20004.
  return std::to_string(result);
}

} // namespace hostkit
