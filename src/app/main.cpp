#include "app/StartClient.h"

int main(int argc, char** argv) {
    return velmora::StartClient(argc, argv);
}
