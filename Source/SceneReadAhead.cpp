/*
 * Loads models and images on worker threads while the caller goes on. The constructor queues one
 * task per distinct file and then starts the workers; model and image look up an entry and wait
 * for its task. The list of tasks must be complete before the workers start, since they read it
 * without a lock.
 */
#include "SceneReadAhead.h"

#include <algorithm>
#include <cstdlib>
#include <mutex>

namespace {

// The read-aheads whose workers run, for the exit handler to stop.
std::mutex runningLock;
std::vector<SceneReadAhead*> running;

} // namespace

SceneReadAhead::SceneReadAhead(const SceneObject* objects, size_t count,
                               const std::string& directory) {
    for (size_t i = 0; i < count; i++) {
        readModel(directory + objects[i].modelFile, objects[i].fitted);
        if (objects[i].textureFile)
            readImage(directory + objects[i].textureFile);
    }
    startWorkers();
}

SceneReadAhead::~SceneReadAhead() {
    // Workers write into the maps, so they must be joined before the members are destroyed.
    stop();
    const std::lock_guard<std::mutex> lock(runningLock);
    running.erase(std::find(running.begin(), running.end(), this));
}

const ObjModel* SceneReadAhead::model(const std::string& file, bool fitted) {
    auto found = models.find({file, fitted});
    if (found == models.end())
        return nullptr;
    // A task that stop has dropped never becomes ready, so this must not be called for it
    // afterwards.
    found->second.ready.wait();
    return found->second.loaded ? &found->second.model : nullptr;
}

const TextureImage* SceneReadAhead::image(const std::string& file) {
    auto found = images.find(file);
    if (found == images.end())
        return nullptr;
    found->second.ready.wait();
    return &found->second.image;
}

void SceneReadAhead::readModel(const std::string& file, bool fitted) {
    auto [entry, added] = models.try_emplace({file, fitted});
    if (!added)
        return;
    // The task refers to the entry's key and value in place, so the entry must stay in the map
    // until the task has run.
    tasks.emplace_back([&file = entry->first.first, fitted, &model = entry->second] {
        model.loaded = model.model.load(file.c_str(), fitted);
    });
    entry->second.ready = tasks.back().get_future();
}

void SceneReadAhead::readImage(const std::string& file) {
    auto [entry, added] = images.try_emplace(file);
    if (!added)
        return;
    tasks.emplace_back([&file = entry->first, &image = entry->second] {
        image.image = TextureImage::decode(file.c_str());
    });
    entry->second.ready = tasks.back().get_future();
}

void SceneReadAhead::startWorkers() {
    // The static initialiser registers the handler once, however many read-aheads start. At exit
    // it joins the workers even of objects whose destructors do not run.
    static const bool stopAtExit = std::atexit([] {
                                       const std::lock_guard<std::mutex> lock(runningLock);
                                       for (SceneReadAhead* readAhead : running)
                                           readAhead->stop();
                                   }) == 0;
    (void)stopAtExit;
    {
        const std::lock_guard<std::mutex> lock(runningLock);
        running.push_back(this);
    }
    // hardware_concurrency may return 0 when the number is not known.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned k = 0; k < cores; k++)
        workers.emplace_back([this] {
            for (size_t task; (task = next++) < tasks.size();)
                tasks[task]();
        });
}

// What is not yet started is not needed any more.
void SceneReadAhead::stop() {
    // Workers find no further index and end after the task in hand. A second call, such as the
    // destructor's after the exit handler's, finds nothing left to join.
    next = tasks.size();
    for (std::thread& worker : workers)
        if (worker.joinable())
            worker.join();
}
