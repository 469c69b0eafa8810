#pragma once

#include "SceneContent.h"
#include "TextureImage.h"
#include "objloader/ObjLoader.h"

#include <atomic>
#include <cstddef>
#include <future>
#include <map>
#include <string>
#include <thread>
#include <utility>
#include <vector>

// Reads every model and image file a scene names, each once, on worker threads: parsing the
// models and decoding the images are independent per file and take most of the start-up. The
// set-ups still run one by one on the main thread, in the scene's order, and take what they
// need from here (waiting for it if need be); every GL call stays on the main thread.
// Destroying it stops the workers: what is not yet started is dropped, the rest finishes.
// A fatal error while they run (a shader program that does not compile) ends the process
// through exit: they are stopped and joined first, so that nothing they use is torn down
// under them.
class SceneReadAhead {
public:
    // Starts reading the files that `objects` name, in `directory`, in the order the objects'
    // set-ups need them, so that the first is ready first.
    SceneReadAhead(const SceneObject* objects, size_t count, const std::string& directory);
    ~SceneReadAhead();

    // The model read from `file` (its directory included), or null when no object names it
    // so or it failed to load.
    const ObjModel* model(const std::string& file, bool fitted);
    // The decoded image of `file` (its directory included), or null when no object names it;
    // empty when TextureImage could not decode it.
    const TextureImage* image(const std::string& file);

private:
    struct Model {
        ObjModel model;
        bool loaded = false;
        std::future<void> ready;
    };
    struct Image {
        TextureImage image;
        std::future<void> ready;
    };

    std::map<std::pair<std::string, bool>, Model> models;
    std::map<std::string, Image> images;
    std::vector<std::packaged_task<void()>> tasks;
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;

    SceneReadAhead(const SceneReadAhead&) = delete;
    SceneReadAhead& operator=(const SceneReadAhead&) = delete;

    void readModel(const std::string& file, bool fitted);
    void readImage(const std::string& file);
    void startWorkers();
    void stop();
};
