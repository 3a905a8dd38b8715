return {
    gameMode = 1,
    gameOver = false,
    gridData = {
        [0] = {
            [0] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [1] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [2] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [3] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [4] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [5] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [6] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [7] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [8] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
        },
        [1] = {
            [0] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [1] = {
                colorValue = 4,
                timedValue = -1,
                value = 20,
            },
            [2] = {
                colorValue = 30,
                timedValue = -1,
                value = 20,
            },
            [3] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [4] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [5] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [6] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [7] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [8] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
        },
        [2] = {
            [0] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [1] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [2] = {
                colorValue = 0,
                timedValue = -1,
                value = 30,
            },
            [3] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [4] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [5] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [6] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [7] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [8] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
        },
        [3] = {
            [0] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [1] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [2] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [3] = {
                colorValue = 0,
                timedValue = -1,
                value = 40,
            },
            [4] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [5] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [6] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [7] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [8] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
        },
        [4] = {
            [0] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [1] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [2] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [3] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [4] = {
                colorValue = 0,
                timedValue = -1,
                value = 50,
            },
            [5] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [6] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [7] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [8] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
        },
        [5] = {
            [0] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [1] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [2] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [3] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [4] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [5] = {
                colorValue = 0,
                timedValue = 9,
                value = 3,
            },
            [6] = {
                colorValue = 0,
                timedValue = 0,
                value = 6,
            },
            [7] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [8] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
        },
        [6] = {
            [0] = {
                colorValue = 0,
                timedValue = -1,
                value = -2,
            },
            [1] = {
                colorValue = 0,
                timedValue = -1,
                value = -5,
            },
            [2] = {
                colorValue = 0,
                timedValue = -1,
                value = -7,
            },
            [3] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [4] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [5] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [6] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [7] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [8] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
        },
        [7] = {
            [0] = {
                colorValue = 6,
                timedValue = -1,
                value = -20,
            },
            [1] = {
                colorValue = 0,
                timedValue = -1,
                value = -30,
            },
            [2] = {
                colorValue = 0,
                timedValue = -1,
                value = -40,
            },
            [3] = {
                colorValue = 0,
                timedValue = -1,
                value = -50,
            },
            [4] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [5] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [6] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [7] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [8] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
        },
        [8] = {
            [0] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [1] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [2] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [3] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [4] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [5] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [6] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [7] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
            [8] = {
                colorValue = 0,
                timedValue = -1,
                value = 0,
            },
        },
    },
    level = 6,
    levelScore = 45,
    moves = 567,
    score = 1234,
}
